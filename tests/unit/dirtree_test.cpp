// The directory tree on a machine in memory: A: removable without a diskette, C: fixed, D: a
// CD-ROM, N: a network drive; and an in-memory tree control.
#include "components/dirtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/contract/dirtree_rig.h"
#include "tests/contract/fake_machine.h"
#include "tests/contract/fake_tree.h"

namespace morvane {
namespace {

using fakes::DirTreeRig;
using fakes::FakeMachine;
using fakes::FakeTree;
using Labels = std::vector<std::string>;

struct Native {
    FakeTree view;
    DirTreeRig rig{view};
    FakeMachine& m = rig.machine;

    Tdirtree& Open() {
        rig.Make();
        view.OpenWindow();
        return *rig.dt;
    }
    TreeNode Root(char letter) const { return rig.Find(std::string(1, letter) + ":\\"); }
};

class DirTreeTest : public ::testing::Test, public Native {};

TEST(DirTreePathTest, CountsBackslashesAndCutsPrefixes) {
    struct Case {
        const char* s;
        int n;
        int count;
        const char* prefix;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEM\\", 1, 3, "C:\\"},
        {"C:\\WINDOWS\\SYSTEM\\", 2, 3, "C:\\WINDOWS\\"},
        {"C:\\WINDOWS\\SYSTEM\\", 3, 3, "C:\\WINDOWS\\SYSTEM\\"},
        {"C:\\WINDOWS\\SYSTEM\\", 4, 3, "C:\\WINDOWS\\SYSTEM\\"},  // fewer: all of it
        {"C:\\WINDOWS", 2, 1, "C:\\WINDOWS"},
        {"", 1, 0, ""},
        {"\\\\", 1, 2, "\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TCustomDirTree::CountBackslashes(c.s), c.count) << c.s;
        EXPECT_EQ(TCustomDirTree::PathPrefix(c.s, c.n), c.prefix) << c.s << " " << c.n;
    }
}

TEST_F(DirTreeTest, ConstructionStoresTheDefaultsAndListsNothing) {
    m.currentDirectory = "c:\\Windows\\System";
    Tdirtree& dt = rig.Make();
    EXPECT_EQ(dt.DirType().Byte(), 0x30);
    EXPECT_EQ(dt.DirType(), (tDirType{dtNormal, dtAll}));
    EXPECT_TRUE(dt.AllowNetwork());
    EXPECT_TRUE(dt.GoBelowRecycleBin());
    EXPECT_TRUE(dt.ReadOnStart());
    EXPECT_FALSE(dt.FastLoad());
    EXPECT_FALSE(dt.Readonly());
    EXPECT_FALSE(dt.HideSelection());
    EXPECT_EQ(dt.BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_EQ(dt.Directory(), "?");
    EXPECT_FALSE(dt.Ready());
    EXPECT_EQ(m.driveMaskReads, 0);
    EXPECT_EQ(m.TotalSearches(), 0);
    EXPECT_EQ(dt.ShellIcons().Handle, m.smallIconList);
    EXPECT_TRUE(dt.ShellIcons().ShareImages);
    EXPECT_EQ(view.images, m.smallIconList);
    EXPECT_FALSE(view.hideSelection);
    EXPECT_FALSE(view.readOnly);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string expected =
            letter == 'C' ? "C:\\WINDOWS\\SYSTEM" : std::string(1, letter) + ":\\";
        EXPECT_EQ(dt.DrivePaths()[letter - 'A'], expected);
    }
}

TEST(DirTreeConstructionTest, RemembersTheCurrentDirectoryOfItsDrive) {
    struct Case {
        std::optional<std::string> current;
        char letter;  // 0: every entry keeps its root
        const char* remembered;
    } cases[] = {
        {"C:\\Windows", 'C', "C:\\WINDOWS"},
        {"d:\\", 'D', "D:\\"},
        {"e:\\\xC3\xA4rger\\x", 'E', "E:\\\xC3\xA4RGER\\X"},  // only a-z change
        {"\\\\server\\share", 0, ""},
        {std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        Native n;
        n.m.currentDirectory = c.current;
        Tdirtree& dt = n.rig.Make();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string expected =
                letter == c.letter ? c.remembered : std::string(1, letter) + ":\\";
            EXPECT_EQ(dt.DrivePaths()[letter - 'A'], expected) << c.current.value_or("none");
        }
    }
}

TEST(DirTreeDrivesTest, ListsTheDrivesInLetterOrderWithTheirPlaceholders) {
    struct Case {
        bool fastLoad;
        bool allowNetwork;
        bool networkHasFolder;
        Labels roots;
        std::vector<Labels> children;  // of each root, in order
        int searches;                  // of drive roots while listing
    } cases[] = {
        {false,
         true,
         true,
         {"A:\\", "C:\\", "D:\\", "N:\\"},
         {{"[u**]"}, {"[ ]"}, {"[u**]"}, {"[ ]"}},
         2},
        {false,
         true,
         false,
         {"A:\\", "C:\\", "D:\\", "N:\\"},
         {{"[u**]"}, {"[ ]"}, {"[u**]"}, {}},
         2},
        {false, false, true, {"A:\\", "C:\\", "D:\\"}, {{"[u**]"}, {"[ ]"}, {"[u**]"}}, 1},
        {true,
         true,
         true,
         {"A:\\", "C:\\", "D:\\", "N:\\"},
         {{"[u**]"}, {"[u**]"}, {"[u**]"}, {"[u**]"}},
         0},
    };
    for (const Case& c : cases) {
        Native n;
        n.m.AddFolder("C:\\DATA");
        n.m.AddFolder("D:\\SETUP");
        n.m.AddFile("N:\\readme.txt");
        if (c.networkHasFolder) n.m.AddFolder("N:\\share");
        Tdirtree& dt = n.rig.Make();
        dt.SetFastLoad(c.fastLoad);
        dt.SetAllowNetwork(c.allowNetwork);  // no window yet: nothing is listed
        n.view.OpenWindow();
        SCOPED_TRACE(testing::Message() << "fastLoad " << c.fastLoad << " network "
                                        << c.allowNetwork << " folder " << c.networkHasFolder);
        ASSERT_EQ(n.rig.Labels(nullptr), c.roots);
        size_t i = 0;
        for (TreeNode root = n.view.FirstRoot(); root; root = n.view.NextSibling(root), ++i)
            EXPECT_EQ(n.rig.Labels(root), c.children[i]) << n.rig.Label(root);
        EXPECT_EQ(n.m.TotalSearches(), c.searches);
        EXPECT_EQ(n.m.SearchesOf("A:\\") + n.m.SearchesOf("D:\\"), 0);  // no media touched
        EXPECT_EQ(n.m.openSearches, 0);
        EXPECT_TRUE(dt.Ready());
        EXPECT_EQ(dt.Directory(), "?");
        EXPECT_EQ(n.rig.Captions(nullptr).front(), "Floppy (A:)");
    }
}

TEST_F(DirTreeTest, OnAddDirSeesEachDriveRootAndCanRemoveOne) {
    m.AddFolder("N:\\share");
    Labels seen;
    Tdirtree& dt = rig.Make();
    dt.OnAddDir = [&](const std::string& path, bool& add) {
        seen.push_back(path);
        if (path == "C:\\") add = false;
    };
    view.OpenWindow();
    EXPECT_EQ(rig.Labels(nullptr), (Labels{"A:\\", "D:\\", "N:\\"}));
    EXPECT_EQ(seen, (Labels{"A:\\", "C:\\", "D:\\", "N:\\", "N:\\share\\"}));
}

TEST_F(DirTreeTest, ChildrenComeInLocaleOrderOfTheirFileSystemNamesWithShellCaptions) {
    // The listing order of the file system, and shell names that would sort otherwise.
    m.AddFolder("C:\\gamma", kAttrSystem);
    m.AddFolder("C:\\alpha", kAttrReadOnly);
    m.AddFile("C:\\aaa.txt");
    m.AddFolder("C:\\Beta");
    m.AddFolder("C:\\\xC3\x84rger");
    m.AddFolder("C:\\\xE6\x97\xA5");
    m.AddFolder("C:\\Beta\\inner");
    m.AddFile("C:\\gamma\\only-a-file");
    // Named by their desktop.ini, which the shell reads for a read-only or system folder.
    m.displayNames["C:\\ALPHA\\"] = "Zeta (shown)";
    m.displayNames["C:\\GAMMA\\"] = "Alpha (shown)";
    m.icons["C:\\BETA\\"] = 7;
    Open();
    const TreeNode c = Root('C');
    ASSERT_TRUE(view.Expand(c));
    EXPECT_EQ(rig.Labels(c), (Labels{"C:\\ALPHA\\", "C:\\\xC3\x84RGER\\", "C:\\BETA\\",
                                     "C:\\GAMMA\\", "C:\\\xE6\x97\xA5\\"}));
    EXPECT_EQ(rig.Captions(c),
              (Labels{"Zeta (shown)", "\xC3\x84rger", "Beta", "Alpha (shown)", "\xE6\x97\xA5"}));
    const TreeNode beta = rig.Find("C:\\BETA\\");
    EXPECT_EQ(view.ImageIndex(beta), 7);
    EXPECT_EQ(view.SelectedIndex(beta), 4);
    EXPECT_EQ(view.ImageIndex(c), 12);
    EXPECT_EQ(view.SelectedIndex(c), 9);
    // Only the folder with a subfolder shows a button.
    EXPECT_EQ(rig.Labels(beta), (Labels{"[ ]"}));
    EXPECT_FALSE(view.HasChildren(rig.Find("C:\\GAMMA\\")));
    EXPECT_EQ(m.openSearches, 0);
}

// Paths stay upper-cased, but the file system and the shell are given its own spelling (a name
// in other letter case can cost a look-up through the whole folder); the icons are asked only
// when a node's row needs them.
TEST_F(DirTreeTest, SearchesAndShellLookUpsUseTheListedSpelling) {
    m.AddFolder("C:\\Program Files\\Common Files\\Sub");
    m.AddFolder("C:\\Program Files\\Zed");
    Tdirtree& dt = Open();
    m.patterns.clear();
    m.shellLookups = 0;
    const TreeNode c = Root('C');
    ASSERT_TRUE(view.Expand(c));
    const TreeNode program = rig.Find("C:\\PROGRAM FILES\\");
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(view.Expand(program));
    // Plain folders are named as listed: the shell is not asked.
    EXPECT_EQ(m.shellLookups, 0);
    const TreeNode common = rig.Find("C:\\PROGRAM FILES\\COMMON FILES\\");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(m.patterns,
              (Labels{"C:\\*.*", "C:\\Program Files\\*.*", "C:\\Program Files\\*.*",
                      "C:\\Program Files\\Common Files\\*.*", "C:\\Program Files\\Zed\\*.*"}));
    EXPECT_EQ(dt.NodeData(common)->ListedPath, "C:\\Program Files\\Common Files\\");
    EXPECT_EQ(view.ImageIndex(common), 3);
    EXPECT_EQ(view.SelectedIndex(common), 4);
    EXPECT_EQ(m.shellLookups, 2);  // its icon and open icon, once
    EXPECT_EQ(view.ImageIndex(common), 3);
    EXPECT_EQ(m.shellLookups, 2);

    dt.SetDirectory("c:\\program files\\common files\\sub\\");
    EXPECT_EQ(dt.Directory(), "C:\\PROGRAM FILES\\COMMON FILES\\SUB\\");
    EXPECT_EQ(m.patterns.back(), "C:\\Program Files\\Common Files\\Sub\\*.*");
}

// Every folder the shell shows as any folder has the same icons: the shell is asked for them once,
// at the first such row drawn; a folder it may mark otherwise, and a drive, are asked apart.
TEST_F(DirTreeTest, PlainFoldersShareTheIconsTheShellGaveTheFirstOne) {
    for (int i = 0; i < 10; ++i) m.AddFolder("C:\\plain" + std::to_string(i));
    m.AddFolder("C:\\special", kAttrReadOnly);
    m.icons["C:\\SPECIAL\\"] = 7;
    Open();
    const TreeNode c = Root('C');
    ASSERT_TRUE(view.Expand(c));
    m.shellLookups = 0;
    view.Draw();
    EXPECT_EQ(m.shellLookups, 2 * (4 + 1 + 1));  // the four drives, the first plain folder, special
    for (TreeNode n = view.FirstChild(c); n; n = view.NextSibling(n)) {
        const bool special = rig.Label(n) == "C:\\SPECIAL\\";
        EXPECT_EQ(view.ImageIndex(n), special ? 7 : 3) << rig.Label(n);
        EXPECT_EQ(view.SelectedIndex(n), 4) << rig.Label(n);
    }
}

TEST_F(DirTreeTest, ANodeWithoutAShellNameShowsItsOwnName) {
    m.AddFolder("C:\\Plain", kAttrReadOnly);
    m.displayNames["C:\\PLAIN\\"] = "";
    m.displayNames["C:\\"] = "";
    Open();
    view.Expand(Root('C'));
    EXPECT_EQ(rig.Captions(Root('C')), (Labels{"Plain"}));
    EXPECT_EQ(view.Text(Root('C')), "C:");
}

// The shell names a folder otherwise only through a desktop.ini, which it reads for a read-only or
// system folder, and for a name with a class-id suffix; it is asked for those alone, so that
// opening a folder costs no look-up per plain child.
TEST_F(DirTreeTest, OnlyFoldersTheShellMayRenameAreAskedForTheirName) {
    const struct {
        const char* name;
        uint32_t attr;
        bool asked;
    } cases[] = {
        {"plain", 0, false},
        {"hidden", kAttrHidden, false},
        {"archive", kAttrArchive, false},
        {"notes.txt", 0, false},
        {"half.{645FF040", 0, false},
        {"{645FF040-5081-101B-9F08-00AA002F954E}", 0, false},
        {"read-only", kAttrReadOnly, true},
        {"system", kAttrSystem, true},
        {"hidden system", kAttrHidden | kAttrSystem, true},
        {"Bin.{645FF040-5081-101B-9F08-00AA002F954E}", 0, true},
    };
    Labels asked, captions;
    for (const auto& c : cases) {
        EXPECT_EQ(ShellMayRename(c.name, c.attr | kAttrDirectory), c.asked) << c.name;
        m.AddFolder(std::string("C:\\") + c.name, c.attr);
        if (c.asked) {
            asked.push_back(std::string("C:\\") + c.name + "\\");
            m.displayNames[FakeMachine::Fold(asked.back())] = std::string("shown ") + c.name;
        }
        captions.push_back(c.asked ? std::string("shown ") + c.name : c.name);
    }
    Open();
    const TreeNode c = Root('C');
    m.displayNamesAsked.clear();
    ASSERT_TRUE(view.Expand(c));
    std::sort(asked.begin(), asked.end());
    std::sort(m.displayNamesAsked.begin(), m.displayNamesAsked.end());
    EXPECT_EQ(m.displayNamesAsked, asked);
    Labels shown = rig.Captions(c);
    std::sort(shown.begin(), shown.end());
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(shown, captions);
}

// A long step lets the program live (the timer's ticks) at every folder entry and every node it
// makes; whatever comes back into the tree meanwhile finds it busy and changes nothing.
TEST_F(DirTreeTest, ALongReadKeepsTheProgramAliveAndCannotBeReenteredMeanwhile) {
    constexpr int kChildren = 50;
    for (int i = 0; i < kChildren; ++i) m.AddFolder("C:\\big\\f" + std::to_string(100 + i));
    m.AddFolder("C:\\big\\f100\\sub");
    m.AddFolder("C:\\other\\inner");
    Tdirtree& dt = Open();
    view.Expand(Root('C'));
    const TreeNode big = rig.Find("C:\\BIG\\"), other = rig.Find("C:\\OTHER\\");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(other, nullptr);
    dt.SetDirectory("C:\\");
    int reentries = 0;
    m.onKeepAlive = [&] {
        ++reentries;
        EXPECT_EQ(m.Cursor(), kCursorHourGlass);
        dt.ReadDrives();
        dt.Rebuild();
        dt.SetDirectory("C:\\OTHER\\INNER\\");
        dt.ReadSubDirs(other);
        dt.ProbeSubDirs(other);
        EXPECT_FALSE(view.Expand(other));
    };
    m.keptAlive = 0;
    ASSERT_TRUE(view.Expand(big));
    m.onKeepAlive = nullptr;
    // Each of the 50 entries of the listing and each node made.
    EXPECT_GE(m.keptAlive, 2 * kChildren);
    EXPECT_EQ(rig.Labels(big).size(), size_t{kChildren});
    EXPECT_EQ(rig.Labels(rig.Find("C:\\BIG\\F100\\")), Labels{"[ ]"});
    EXPECT_EQ(dt.Directory(), "C:\\");
    EXPECT_FALSE(dt.NodeData(other)->Loaded);
    EXPECT_EQ(rig.Labels(other), Labels{"[ ]"});
    EXPECT_EQ(view.updateDepth, 0);
    // Afterwards the tree answers again.
    dt.SetDirectory("C:\\OTHER\\INNER\\");
    EXPECT_EQ(dt.Directory(), "C:\\OTHER\\INNER\\");
}

TEST_F(DirTreeTest, MatchDirTypeFollowsTheAttributeRules) {
    Tdirtree& dt = rig.Make();
    const uint32_t plain = 0x10, readOnly = 0x11, hidden = 0x12, system = 0x14, archive = 0x30,
                   hiddenSystem = 0x16;
    const uint32_t attrs[] = {plain, readOnly, hidden, system, archive, hiddenSystem};
    struct Case {
        tDirType set;
        bool expected[6];  // in the order of attrs
    } cases[] = {
        {{dtNormal}, {true, true, false, false, false, false}},
        {{dtHidden}, {false, false, true, false, false, false}},
        {{dtHidden, dtSystem}, {false, false, true, true, false, true}},
        {{dtArchive}, {false, false, false, false, true, false}},
        {{dtNormal, dtHidden}, {true, true, true, false, false, false}},
        {{dtReadonly}, {false, false, false, false, false, false}},
        {{}, {false, false, false, false, false, false}},
        {{dtAll}, {true, true, true, true, true, true}},
        {{dtNormal, dtAll}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        dt.SetDirType(c.set);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(dt.MatchDirType(attrs[i]), c.expected[i])
                << "set " << int(c.set.Byte()) << " attr " << attrs[i];
    }
}

TEST_F(DirTreeTest, TheFilterKeepsFoldersOutOfTheListing) {
    m.AddFolder("C:\\Plain");
    m.AddFolder("C:\\Hidden", kAttrHidden);
    m.AddFolder("C:\\Archived", kAttrArchive);
    m.AddFolder("C:\\Sys", kAttrSystem);
    Labels seen;
    Tdirtree& dt = rig.Make();
    dt.SetDirType({dtNormal});
    dt.OnAddDir = [&](const std::string& path, bool&) { seen.push_back(path); };
    view.OpenWindow();
    view.Expand(Root('C'));
    EXPECT_EQ(rig.Labels(Root('C')), (Labels{"C:\\PLAIN\\"}));
    // The veto is asked before the filter runs.
    EXPECT_EQ(seen, (Labels{"A:\\", "C:\\", "C:\\Plain\\", "D:\\", "N:\\", "C:\\Plain\\",
                            "C:\\Hidden\\", "C:\\Archived\\", "C:\\Sys\\"}));
}

TEST_F(DirTreeTest, TheRecycleBinRuleRefusesWhatLiesBelowAFolderNamedRecycled) {
    Tdirtree& dt = rig.Make();
    Labels seen;
    dt.OnAddDir = [&](const std::string& path, bool&) { seen.push_back(path); };
    struct Case {
        const char* path;
        bool accepted;
    } cases[] = {
        {"C:\\RECYCLED\\", true},
        {"C:\\Recycled\\OLD\\", false},
        {"C:\\DATA\\Recycled\\OLD\\", false},
        {"C:\\DATA\\recycled\\", true},
        {"C:\\RECYCLEDX\\A\\", true},
        {"C:\\XRECYCLED\\A\\", true},
        {"C:\\", true},
        // A capital dotted I is two bytes but lower-cases to one: the rule still sees the end.
        {"C:\\\xC4\xB0\\RECYCLED\\", true},
        {"C:\\\xC4\xB0\\RECYCLED\\X\\", false},
    };
    dt.SetGoBelowRecycleBin(false);
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(dt.AcceptDir(c.path), c.accepted) << c.path;
        // The handler hears only of what the rule let through.
        EXPECT_EQ(seen, c.accepted ? Labels{c.path} : Labels{}) << c.path;
    }
    dt.SetGoBelowRecycleBin(true);
    for (const Case& c : cases) EXPECT_TRUE(dt.AcceptDir(c.path)) << c.path;
}

TEST_F(DirTreeTest, ARecycledFolderIsListedButNothingBelowIt) {
    m.AddFolder("C:\\RECYCLED\\OLD");
    m.AddFolder("C:\\DATA\\Recycled\\OLD");
    Tdirtree& dt = rig.Make();
    dt.SetGoBelowRecycleBin(false);
    view.OpenWindow();
    view.Expand(Root('C'));
    const TreeNode recycled = rig.Find("C:\\RECYCLED\\");
    ASSERT_NE(recycled, nullptr);
    EXPECT_FALSE(view.HasChildren(recycled));
    dt.ReadSubDirs(recycled);
    EXPECT_EQ(rig.Labels(recycled), Labels{});
    dt.SetDirectory("C:\\DATA\\Recycled");
    EXPECT_EQ(dt.Directory(), "C:\\DATA\\RECYCLED\\");
    EXPECT_EQ(rig.Labels(view.Selected()), Labels{});
    dt.SetDirectory("C:\\DATA\\Recycled\\OLD");
    EXPECT_EQ(dt.Directory(), "C:\\DATA\\RECYCLED\\");
}

TEST_F(DirTreeTest, AVetoedFolderIsKeptOutOfProbingAndReading) {
    m.AddFolder("C:\\ONLYSECRET\\SECRET");
    m.AddFolder("C:\\PUBLIC\\SECRET\\deep");
    m.AddFolder("C:\\PUBLIC\\OPEN");
    Tdirtree& dt = rig.Make();
    dt.OnAddDir = [](const std::string& path, bool& add) {
        if (path.size() >= 8 && path.compare(path.size() - 8, 8, "\\SECRET\\") == 0) add = false;
    };
    view.OpenWindow();
    view.Expand(Root('C'));
    EXPECT_FALSE(view.HasChildren(rig.Find("C:\\ONLYSECRET\\")));  // probe: refused
    const TreeNode pub = rig.Find("C:\\PUBLIC\\");
    ASSERT_TRUE(view.Expand(pub));
    EXPECT_EQ(rig.Labels(pub), (Labels{"C:\\PUBLIC\\OPEN\\"}));  // read: refused
    dt.SetDirectory("C:\\PUBLIC\\SECRET\\deep");
    EXPECT_EQ(dt.Directory(), "?");
}

TEST_F(DirTreeTest, ADriveWithoutMediaStaysEmptyUntilTheTreeIsRebuilt) {
    Tdirtree& dt = Open();
    const TreeNode a = Root('A');
    EXPECT_FALSE(view.Expand(a));
    EXPECT_EQ(rig.Labels(a), Labels{});
    EXPECT_FALSE(view.HasChildren(a));
    EXPECT_TRUE(dt.NodeData(a)->Loaded);
    ASSERT_EQ(rig.deletions.size(), 1u);
    EXPECT_EQ(rig.deletions[0].caption, "u**");
    // A diskette goes in: the node was read and stays as it is.
    m.drives['A'].media = true;
    m.AddFolder("A:\\DISK");
    EXPECT_FALSE(view.Expand(a));
    dt.ReadSubDirs(a);
    EXPECT_EQ(rig.Labels(a), Labels{});
    EXPECT_EQ(m.SearchesOf("A:\\"), 1);
    dt.SetAllowNetwork(false);  // rebuilds
    EXPECT_EQ(rig.Labels(Root('A')), Labels{"[u**]"});
    EXPECT_TRUE(view.Expand(Root('A')));
    EXPECT_EQ(rig.Labels(Root('A')), Labels{"A:\\DISK\\"});
}

TEST(DirTreeNavigationTest, WritingDirectorySelectsThePathOrNothing) {
    struct Case {
        const char* written;
        const char* selected;  // Directory afterwards; D:\ is selected before
    } cases[] = {
        {"c:\\windows", "C:\\WINDOWS\\"},
        {"C:\\Windows\\System32\\", "C:\\WINDOWS\\SYSTEM32\\"},
        {"C:", "C:\\"},
        {"c:\\", "C:\\"},
        {"Q:\\", "D:\\"},
        {"", "D:\\"},
        {"?", "D:\\"},
        {"C:\\Nowhere", "D:\\"},
        {"C:\\Windows\\win.ini", "D:\\"},  // a file
        {"C:/Windows", "D:\\"},
        {"C:\\\\Windows", "D:\\"},
        {"\\\\server\\share", "D:\\"},
        {"Windows", "D:\\"},
    };
    for (const Case& c : cases) {
        Native n;
        n.m.AddFolder("C:\\Windows\\System32");
        n.m.AddFile("C:\\Windows\\win.ini");
        n.m.AddFolder("D:\\SETUP");
        Tdirtree& dt = n.Open();
        dt.SetDirectory("D:\\");
        ASSERT_EQ(dt.Directory(), "D:\\");
        n.rig.changes.clear();
        dt.SetDirectory(c.written);
        const bool moved = std::string(c.selected) != "D:\\";
        EXPECT_EQ(dt.Directory(), c.selected) << c.written;
        EXPECT_EQ(n.rig.changes, moved ? Labels{c.selected} : Labels{}) << c.written;
        EXPECT_EQ(dt.DrivePaths()['C' - 'A'], moved ? c.selected : "C:\\") << c.written;
        EXPECT_EQ(n.view.updateDepth, 0);
        EXPECT_EQ(n.m.Cursor(), kCursorDefault);
    }
}

TEST_F(DirTreeTest, NavigationReadsEachLevelAndRevealsTheTarget) {
    m.AddFolder("C:\\Windows\\System32\\drivers");
    m.AddFolder("C:\\Windows\\Fonts");
    m.AddFolder("C:\\Program Files\\App");
    Tdirtree& dt = Open();
    dt.SetDirectory("C:\\Windows");
    const TreeNode c = Root('C'), windows = rig.Find("C:\\WINDOWS\\");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(view.Selected(), windows);
    EXPECT_EQ(view.topVisible, windows);
    EXPECT_TRUE(view.Expanded(c));
    EXPECT_FALSE(view.Expanded(windows));
    EXPECT_TRUE(dt.NodeData(windows)->Loaded);
    // The target was read, its children not probed; C:'s children were probed when C: opened.
    EXPECT_EQ(rig.Labels(windows), (Labels{"C:\\WINDOWS\\FONTS\\", "C:\\WINDOWS\\SYSTEM32\\"}));
    EXPECT_EQ(rig.Labels(rig.Find("C:\\WINDOWS\\SYSTEM32\\")), Labels{});
    EXPECT_EQ(rig.Labels(rig.Find("C:\\PROGRAM FILES\\")), Labels{"[ ]"});
}

TEST_F(DirTreeTest, NavigationThroughAFilteredFolderSelectsNothingButReadsTheAncestors) {
    m.AddFolder("C:\\Hidden", kAttrHidden);
    m.AddFolder("C:\\Hidden\\Inner");
    m.AddFolder("C:\\Plain");
    Tdirtree& dt = rig.Make();
    dt.SetDirType({dtNormal});
    view.OpenWindow();
    dt.SetDirectory("D:\\");
    rig.changes.clear();
    dt.SetDirectory("C:\\Hidden\\Inner");
    EXPECT_EQ(dt.Directory(), "D:\\");
    EXPECT_TRUE(dt.NodeData(Root('C'))->Loaded);
    EXPECT_EQ(rig.Labels(Root('C')), Labels{"C:\\PLAIN\\"});
    EXPECT_EQ(rig.changes, Labels{});
}

TEST_F(DirTreeTest, UnicodeNamesListSortNavigateAndComeBackIntact) {
    const std::string arger = "\xC3\x84rger", nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
    for (const std::string& name : {std::string("Zulu"), nihon, arger, std::string("alpha")})
        m.AddFolder("C:\\" + name);
    m.AddFolder("C:\\" + arger + "\\" + nihon);
    Tdirtree& dt = Open();
    view.Expand(Root('C'));
    EXPECT_EQ(rig.Labels(Root('C')),
              (Labels{"C:\\ALPHA\\", "C:\\\xC3\x84RGER\\", "C:\\ZULU\\", "C:\\" + nihon + "\\"}));
    EXPECT_EQ(rig.Captions(Root('C')), (Labels{"alpha", arger, "Zulu", nihon}));
    const std::string expected = "C:\\\xC3\x84RGER\\" + nihon + "\\";
    // As stored, and typed with a small a-umlaut: the file system ignores its case too.
    for (const std::string& written :
         {"C:\\" + arger + "\\" + nihon, "c:\\\xC3\xA4rger\\" + nihon + "\\"}) {
        dt.SetDirectory("D:\\");
        dt.SetDirectory(written);
        EXPECT_EQ(dt.Directory(), expected) << written;
        EXPECT_EQ(dt.DrivePaths()['C' - 'A'], expected);
        EXPECT_EQ(view.Text(view.Selected()), nihon);
    }
}

TEST_F(DirTreeTest, AnExactNameWinsOverOneTheLocaleCallsEqual) {
    // The locale ignores a soft hyphen, the file system does not: two folders, equal to the
    // collation, the hyphenated one first.
    const std::string hyphenated = "X\xC2\xADY";
    m.AddFolder("C:\\" + hyphenated);
    m.AddFolder("C:\\XY");
    ASSERT_EQ(m.Compare(hyphenated, "XY"), 0);
    Tdirtree& dt = Open();
    dt.SetDirectory("C:\\XY");
    EXPECT_EQ(dt.Directory(), "C:\\XY\\");
    dt.SetDirectory("C:\\" + hyphenated);
    EXPECT_EQ(dt.Directory(), "C:\\" + hyphenated + "\\");
}

TEST(DirTreeRebuildTest, RestoresTheSelectionOrFallsBack) {
    struct Case {
        const char* name;
        const char* current;  // current directory at construction
        bool fastLoad;
        const char* selectedBefore;  // null: nothing
        bool hideOld;                // the rebuild comes from DirType [dtNormal], OLD being hidden
        const char* selectedAfter;
        Labels changes;  // during the rebuild
    } cases[] = {
        {"the folder is still listed",
         "C:\\",
         false,
         "C:\\DATA\\OLD",
         false,
         "C:\\DATA\\OLD\\",
         {"C:\\DATA\\OLD\\"}},
        {"the folder is filtered out", "C:\\", false, "C:\\DATA\\OLD", true, "C:\\", {"C:\\"}},
        {"nothing selected: the remembered folder",
         "C:\\Windows",
         false,
         nullptr,
         false,
         "C:\\WINDOWS\\",
         {"C:\\WINDOWS\\"}},
        {"nothing selected, the folder is gone",
         "C:\\Gone",
         false,
         nullptr,
         false,
         "C:\\",
         {"C:\\", "C:\\"}},
        {"every drive unread: the last one", "C:\\Windows", true, nullptr, false, "N:\\", {"N:\\"}},
    };
    for (const Case& c : cases) {
        Native n;
        n.m.AddFolder("C:\\Windows");
        n.m.AddFolder("C:\\DATA\\OLD", c.hideOld ? kAttrHidden : 0);
        n.m.currentDirectory = c.current;
        Tdirtree& dt = n.rig.Make();
        dt.SetFastLoad(c.fastLoad);
        n.view.OpenWindow();
        if (c.selectedBefore) dt.SetDirectory(c.selectedBefore);
        n.rig.changes.clear();
        if (c.hideOld) {
            dt.SetDirType({dtNormal});
        } else {
            dt.Rebuild();
        }
        EXPECT_EQ(dt.Directory(), c.selectedAfter) << c.name;
        EXPECT_EQ(n.rig.changes, c.changes) << c.name;
    }
}

TEST_F(DirTreeTest, TheSameFilterValueDoesNothing) {
    Tdirtree& dt = Open();
    const int reads = m.driveMaskReads;
    dt.SetDirType({dtAll, dtNormal});
    dt.SetAllowNetwork(true);
    dt.SetGoBelowRecycleBin(true);
    EXPECT_EQ(m.driveMaskReads, reads);
    EXPECT_TRUE(rig.deletions.empty());
    dt.SetDirType({dtAll});
    EXPECT_EQ(m.driveMaskReads, reads + 1);
}

TEST_F(DirTreeTest, ChangesAreHeldBackWhileNotReady) {
    m.AddFolder("C:\\Windows");
    Tdirtree& dt = rig.Make();
    std::vector<bool> readyWhilePumping;
    m.onProcessMessages = [&] { readyWhilePumping.push_back(dt.Ready()); };
    // A handler selects a drive while the drives are being listed.
    dt.OnAddDir = [&](const std::string& path, bool&) {
        if (path == "N:\\") view.Select(Root('C'));
    };
    view.OpenWindow();
    EXPECT_EQ(readyWhilePumping, std::vector<bool>{false});
    EXPECT_EQ(dt.Directory(), "C:\\");
    EXPECT_EQ(view.topVisible, Root('C'));
    EXPECT_EQ(rig.changes, Labels{});
    dt.OnAddDir = nullptr;
    dt.SetDirectory("C:\\WINDOWS");
    EXPECT_EQ(rig.changes, Labels{"C:\\WINDOWS\\"});
    // Emptying the tree takes the selection away unreported.
    dt.ReadDrives();
    EXPECT_EQ(dt.Directory(), "?");
    EXPECT_EQ(rig.changes, Labels{"C:\\WINDOWS\\"});
    EXPECT_EQ(dt.DrivePaths()['C' - 'A'], "C:\\WINDOWS\\");
}

TEST_F(DirTreeTest, AHandlerOfThePendingMessagesCannotReadTheDrivesAgainMeanwhile) {
    Tdirtree& dt = Open();
    const int reads = m.driveMaskReads;
    int pumps = 0;
    m.onProcessMessages = [&] {
        if (++pumps > 1) return;
        EXPECT_EQ(m.Cursor(), kCursorHourGlass);
        dt.ReadDrives();
        dt.Rebuild();
        dt.SetDirectory("C:\\");
    };
    dt.ReadDrives();
    m.onProcessMessages = nullptr;
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(m.driveMaskReads, reads + 1);
    EXPECT_EQ(rig.Labels(nullptr), (Labels{"A:\\", "C:\\", "D:\\", "N:\\"}));
    EXPECT_EQ(dt.Directory(), "?");
    EXPECT_TRUE(dt.Ready());
    EXPECT_EQ(m.Cursor(), kCursorDefault);
}

TEST_F(DirTreeTest, OnDeleteItemFiresOncePerNodeWithItsDataGone) {
    m.AddFolder("C:\\Windows\\System32");
    m.AddFolder("C:\\DATA");
    Tdirtree& dt = Open();
    view.Expand(Root('C'));
    rig.deletions.clear();
    std::vector<TreeNode> before = rig.AllNodes();
    ASSERT_EQ(before.size(), 9u);  // 4 drives, 2 folders, 3 placeholders
    EXPECT_EQ(dt.LiveNodeData(), 6u);
    dt.ReadDrives();
    std::multiset<TreeNode> removed;
    for (const auto& d : rig.deletions) {
        removed.insert(d.node);
        EXPECT_TRUE(d.dataGone) << d.caption;
        EXPECT_TRUE(d.collectionSent) << d.caption;
    }
    EXPECT_EQ(removed, std::multiset<TreeNode>(before.begin(), before.end()));
    EXPECT_EQ(dt.LiveNodeData(), 4u);
    rig.deletions.clear();
    const size_t remaining = view.Count();
    rig.dt.reset();
    EXPECT_EQ(rig.deletions.size(), remaining);
    EXPECT_EQ(view.Count(), 0u);
}

TEST_F(DirTreeTest, EditingACaptionChangesNoPath) {
    m.AddFolder("C:\\Windows");
    Tdirtree& dt = Open();
    Labels editing;
    dt.OnEditing = [&](Component*, TreeNode node, bool&) { editing.push_back(rig.Label(node)); };
    dt.OnEdited = [](Component*, TreeNode, std::string& s) { s += "!"; };
    dt.SetDirectory("C:\\Windows");
    const TreeNode windows = view.Selected();
    EXPECT_TRUE(view.UserEdit(windows, "Renamed"));
    EXPECT_EQ(view.Text(windows), "Renamed!");
    EXPECT_EQ(editing, Labels{"C:\\WINDOWS\\"});
    EXPECT_EQ(dt.Directory(), "C:\\WINDOWS\\");
    EXPECT_EQ(m.FileAttributes("C:\\Windows"), kAttrDirectory);
    EXPECT_EQ(m.FileAttributes("C:\\Renamed!"), kInvalidAttributes);
    dt.SetReadonly(true);
    EXPECT_TRUE(view.readOnly);
    EXPECT_FALSE(view.UserEdit(windows, "Again"));
    EXPECT_EQ(view.Text(windows), "Renamed!");
}

TEST_F(DirTreeTest, ReExpandingProbesTheUnreadChildrenAgainAndShowsTheSame) {
    m.AddFolder("C:\\DATA\\sub");
    m.AddFolder("C:\\DATA\\sub2");
    m.AddFolder("C:\\EMPTY");
    Open();
    const TreeNode c = Root('C');
    view.Expand(c);
    view.Draw();
    EXPECT_EQ(m.SearchesOf("C:\\DATA\\"), 1);
    const Labels shown = rig.Labels(c);
    // Each expansion gives a qualifying unread child one more placeholder as its row is drawn, and
    // one that does not qualify none; the child stays collapsed, so the tree shows the same.
    for (int expansions = 2; expansions <= 3; ++expansions) {
        view.Collapse(c);
        view.Expand(c);
        view.Draw();
        EXPECT_EQ(m.SearchesOf("C:\\DATA\\"), expansions);
        EXPECT_EQ(m.SearchesOf("C:\\EMPTY\\"), expansions);
        EXPECT_EQ(rig.Labels(c), shown);
        EXPECT_EQ(rig.Labels(rig.Find("C:\\DATA\\")), Labels(expansions, "[ ]"));
        EXPECT_EQ(rig.Labels(rig.Find("C:\\EMPTY\\")), Labels{});
        EXPECT_FALSE(view.Expanded(rig.Find("C:\\DATA\\")));
    }
    EXPECT_EQ(m.SearchesOf("C:\\"), 2);  // probed while listing, then read once

    // Reading the child takes all of its placeholders away.
    view.Expand(rig.Find("C:\\DATA\\"));
    EXPECT_EQ(rig.Labels(rig.Find("C:\\DATA\\")), (Labels{"C:\\DATA\\SUB\\", "C:\\DATA\\SUB2\\"}));
}

// An opened folder's children are probed as their rows are first drawn, each row's button then
// being what its probe gives under the filters; rows never drawn are not probed.
TEST_F(DirTreeTest, EachChildIsProbedWhenItsRowIsFirstDrawn) {
    constexpr int kChildren = 100;
    // Every third folder has a plain subfolder, vetoed in every fifth of those; the next one only
    // a file, the one after only a hidden subfolder.
    const auto name = [](int i) { return std::to_string(100 + i).insert(0, 1, 'f'); };
    const auto hasButton = [](int i) { return i % 3 == 0 && i % 5 != 0; };
    for (int i = 0; i < kChildren; ++i) {
        const std::string folder = "C:\\BIG\\" + name(i);
        if (i % 3 == 0) m.AddFolder(folder + (i % 5 == 0 ? "\\SECRET" : "\\sub"));
        if (i % 3 == 1) m.AddFile(folder + "\\x.txt");
        if (i % 3 == 2) m.AddFolder(folder + "\\h", kAttrHidden);
    }
    Tdirtree& dt = rig.Make();
    dt.SetDirType({dtNormal});
    dt.OnAddDir = [](const std::string& path, bool& add) {
        add = path.find("\\SECRET\\") == std::string::npos;
    };
    view.OpenWindow();
    dt.SetDirectory("C:\\BIG");
    const TreeNode big = view.Selected();
    ASSERT_EQ(rig.Label(big), "C:\\BIG\\");
    m.searches.clear();
    ASSERT_TRUE(view.Expand(big));
    EXPECT_EQ(m.TotalSearches(), 0);

    // Page by page, 12 rows at a time, from the folder's first child to its last.
    view.rowsShown = 12;
    int seen = 0;
    for (TreeNode top = view.FirstChild(big); top;) {
        view.MakeTopVisible(top);
        const std::vector<TreeNode> rows = view.Draw();
        for (TreeNode row : rows) {
            if (view.Parent(row) != big) continue;
            EXPECT_EQ(view.HasChildren(row), hasButton(seen)) << rig.Label(row);
            EXPECT_EQ(rig.Label(row), "C:\\BIG\\" + UpperAscii(name(seen)) + "\\");
            ++seen;
        }
        EXPECT_EQ(m.TotalSearches(), seen);  // the rows drawn so far, each once
        top = view.NextSibling(rows.back());
    }
    EXPECT_EQ(seen, kChildren);

    // Expanded again, every child is probed again when drawn or expanded; expanding one whose
    // row was not drawn reads it, and one without a folder to list stays shut.
    view.Collapse(big);
    view.Expand(big);
    m.searches.clear();
    // Found among the siblings, which reads none of their children.
    const auto child = [&](const std::string& path) {
        TreeNode n = view.FirstChild(big);
        while (n && rig.Label(n) != path) n = view.NextSibling(n);
        return n;
    };
    const TreeNode withFolder = child("C:\\BIG\\F103\\");
    EXPECT_TRUE(view.Expand(withFolder));
    EXPECT_EQ(m.TotalSearches(), 2);  // the probe, then the reading
    EXPECT_EQ(rig.Labels(withFolder), Labels{"C:\\BIG\\F103\\SUB\\"});
    for (const char* shut : {"C:\\BIG\\F100\\", "C:\\BIG\\F101\\", "C:\\BIG\\F102\\"}) {
        EXPECT_FALSE(view.Expand(child(shut))) << shut;
        EXPECT_FALSE(view.HasChildren(child(shut))) << shut;
    }
    EXPECT_EQ(m.TotalSearches(), 5);
    dt.SetDirectory("C:\\BIG\\F106\\SUB");
    EXPECT_EQ(dt.Directory(), "C:\\BIG\\F106\\SUB\\");
}

// A folder's desktop.ini can name any of its children ([LocalizedFileNames]): the shell is asked
// for every child's name there, plain folders included; elsewhere only for those it may rename.
TEST_F(DirTreeTest, EveryChildOfAFolderWithADesktopIniIsAskedForItsName) {
    for (const char* folder : {"C:\\Loc\\plain", "C:\\Loc\\other", "C:\\Bare\\plain"})
        m.AddFolder(folder);
    m.AddFile("C:\\Loc\\Desktop.INI", kAttrHidden | kAttrSystem);
    m.AddFolder("C:\\Bare\\desktop.ini");  // a folder of that name names nothing
    m.displayNames["C:\\LOC\\PLAIN\\"] = "Localized plain";
    m.displayNames["C:\\LOC\\OTHER\\"] = "Localized other";
    m.displayNames["C:\\BARE\\PLAIN\\"] = "Not asked";
    Open();
    view.Expand(Root('C'));
    m.displayNamesAsked.clear();
    const TreeNode loc = rig.Find("C:\\LOC\\"), bare = rig.Find("C:\\BARE\\");
    ASSERT_TRUE(view.Expand(loc));
    ASSERT_TRUE(view.Expand(bare));
    EXPECT_EQ(m.displayNamesAsked, (Labels{"C:\\Loc\\other\\", "C:\\Loc\\plain\\"}));
    EXPECT_EQ(rig.Captions(loc), (Labels{"Localized other", "Localized plain"}));
    EXPECT_EQ(rig.Captions(bare), (Labels{"desktop.ini", "plain"}));
}

TEST_F(DirTreeTest, ARefusedExpansionKeepsWhatWasRead) {
    m.AddFolder("C:\\DATA");
    Tdirtree& dt = Open();
    dt.OnExpanding = [](Component*, TreeNode, bool& allow) { allow = false; };
    const TreeNode c = Root('C');
    EXPECT_FALSE(view.Expand(c));
    EXPECT_FALSE(view.Expanded(c));
    EXPECT_TRUE(dt.NodeData(c)->Loaded);
    EXPECT_EQ(rig.Labels(c), Labels{"C:\\DATA\\"});
}

TEST_F(DirTreeTest, LongStepsShowTheBusyCursorAndEndTheirUpdate) {
    m.AddFolder("C:\\Windows");
    m.SetCursor(7);
    m.cursorLog.clear();
    Tdirtree& dt = Open();
    EXPECT_EQ(m.cursorLog, (std::vector<int32_t>{kCursorHourGlass, 7}));
    m.cursorLog.clear();
    view.Expand(rig.Find("C:\\"));
    EXPECT_EQ(m.cursorLog, (std::vector<int32_t>{kCursorHourGlass, 7}));
    m.cursorLog.clear();
    dt.SetDirectory("D:\\");
    dt.SetDirectory("C:\\Windows");
    ASSERT_FALSE(m.cursorLog.empty());
    EXPECT_EQ(m.cursorLog.front(), kCursorHourGlass);
    EXPECT_EQ(m.Cursor(), 7);
    EXPECT_EQ(view.updateDepth, 0);
    EXPECT_EQ(view.updates, 4);  // listing the drives, reading C:, then each navigation
}

TEST_F(DirTreeTest, DesignModeListsTheDrivesButReadsNoFolderAndLoadingListsNothing) {
    m.AddFolder("C:\\DATA");
    Tdirtree& dt = rig.Make();
    dt.SetLoading(true);
    view.OpenWindow();
    EXPECT_EQ(view.Count(), 0u);
    dt.SetLoading(false);
    dt.SetDesigning(true);
    dt.ReadDrives();
    EXPECT_EQ(rig.Labels(nullptr), (Labels{"A:\\", "C:\\", "D:\\", "N:\\"}));
    EXPECT_EQ(rig.Labels(Root('A')), Labels{"[u**]"});
    EXPECT_EQ(rig.Labels(Root('C')), Labels{});
    dt.ReadSubDirs(Root('C'));
    EXPECT_EQ(m.TotalSearches(), 0);
}

TEST_F(DirTreeTest, WindowCreationListsTheDrivesOnlyWithReadOnStart) {
    m.AddFolder("C:\\Windows");
    Tdirtree& dt = rig.Make();
    dt.SetReadOnStart(false);
    view.OpenWindow();
    EXPECT_EQ(view.Count(), 0u);
    dt.SetAllowNetwork(false);  // the first Rebuild lists them
    EXPECT_EQ(rig.Labels(nullptr), (Labels{"A:\\", "C:\\", "D:\\"}));
    dt.SetDirectory("C:\\Windows");
    rig.deletions.clear();
    // A new window keeps the nodes and the selection...
    dt.SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(view.creations, 2);
    EXPECT_EQ(dt.Directory(), "C:\\WINDOWS\\");
    EXPECT_TRUE(rig.deletions.empty());
    // ...unless ReadOnStart lists the drives again.
    dt.SetReadOnStart(true);
    dt.SetBorderStyle(TBorderStyle::bsSingle);
    EXPECT_EQ(view.creations, 3);
    EXPECT_EQ(dt.Directory(), "?");
    EXPECT_FALSE(rig.deletions.empty());
}

TEST_F(DirTreeTest, TheSearchWrappersAnswerTheSystemsCodes) {
    m.AddFolder("C:\\DATA\\one");
    Tdirtree& dt = rig.Make();
    struct Case {
        const char* pattern;
        uint32_t first;
    } cases[] = {{"A:\\*.*", kErrorNotReady},
                 {"C:\\NOWHERE\\*.*", kErrorPathNotFound},
                 {"Q:\\*.*", kErrorPathNotFound}};
    for (const Case& c : cases) {
        TDirRec rec;
        rec.Attr = 99;
        rec.Name = "junk";
        EXPECT_EQ(dt.DirFindFirst(c.pattern, rec), c.first) << c.pattern;
        EXPECT_EQ(rec.Attr, 0u);
        EXPECT_EQ(rec.Name, "");
        EXPECT_FALSE(rec.FindHandle);
    }
    TDirRec rec;
    Labels names;
    for (uint32_t r = dt.DirFindFirst("C:\\DATA\\*.*", rec); r == 0; r = dt.DirFindNext(rec))
        names.push_back(rec.Name);
    EXPECT_EQ(names, (Labels{".", "..", "one"}));
    EXPECT_EQ(dt.DirFindNext(rec), kErrorNoMoreFiles);
    EXPECT_EQ(m.openSearches, 1);
    rec.FindHandle.reset();
    EXPECT_EQ(m.openSearches, 0);
}

TEST_F(DirTreeTest, AttachingDataReplacesTheNodesOldData) {
    Tdirtree& dt = Open();
    const TreeNode c = Root('C');
    dt.AttachNodeData(c, "X:\\", true);
    EXPECT_EQ(dt.NodeData(c)->Path, "X:\\");
    EXPECT_TRUE(dt.NodeData(c)->Loaded);
    EXPECT_EQ(dt.LiveNodeData(), 4u);
}

}  // namespace
}  // namespace morvane
