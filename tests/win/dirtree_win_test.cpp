// The directory tree's Win32 side under Wine: the tree view behind the tree port (the contract,
// the user's keys and caption edits through the parent's notifications, the parent's
// destruction), and the drive, folder, shell and collation ports on real folders.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "components/dirtree.h"
#include "components/dirtree_win32.h"
#include "components/tree_view_win32.h"
#include "tests/contract/dirtree_rig.h"
#include "tests/contract/tree_contract.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"

namespace morvane {
namespace {

using toolkit::Narrow;
using toolkit::Widen;
using Labels = std::vector<std::string>;

toolkit::FormStyle HostStyle() {
    toolkit::FormStyle style;
    style.className = L"MorvaneTreeHost";
    style.caption = "Tree";
    style.style = WS_OVERLAPPEDWINDOW;
    style.clientWidth = 320;
    style.clientHeight = 480;
    return style;
}

// A window that passes its tree views' notifications on to them, as a dialog's form does.
class TreeHost : public toolkit::Form {
    friend class toolkit::Window<TreeHost>;
    TreeHost() : Form(HostStyle()) {}

public:
    // Makes the view's control a child of this window, filling it.
    void Create(Win32TreeView& view) {
        views_.push_back(&view);
        view.Create(Handle(), 0, 0, 320, 480);
    }
    int routed = 0;
    // The icons the tree view was given when it asked, by item.
    std::map<HTREEITEM, std::pair<int, int>> icons;
    // Whether the tree view was told an item has an expand button, when it last asked.
    std::map<HTREEITEM, int> buttons;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        const auto handled = [&] {
            for (Win32TreeView* view : views_)
                if (view->HandleNotify(*reinterpret_cast<NMHDR*>(lParam), result)) return true;
            return false;
        };
        if (message == WM_NOTIFY && handled()) {
            ++routed;
            const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
            if (info->hdr.code == TVN_GETDISPINFOW && (info->item.mask & TVIF_IMAGE))
                icons[info->item.hItem].first = info->item.iImage;
            if (info->hdr.code == TVN_GETDISPINFOW && (info->item.mask & TVIF_SELECTEDIMAGE))
                icons[info->item.hItem].second = info->item.iSelectedImage;
            if (info->hdr.code == TVN_GETDISPINFOW && (info->item.mask & TVIF_CHILDREN))
                buttons[info->item.hItem] = info->item.cChildren;
            return result;
        }
        return Form::WndProc(message, wParam, lParam);
    }

private:
    std::vector<Win32TreeView*> views_;
};

}  // namespace

namespace contract {
namespace {

struct Win32Backend {
    toolkit::Window<TreeHost> host = toolkit::Window<TreeHost>::Make();
    Win32TreeView tree;
    TreeView& Tree() { return tree; }
    void OpenWindow() { host->Create(tree); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, TreeContract, Win32Backend);

}  // namespace
}  // namespace contract

namespace {

// The control draws its rows into a memory picture, as it would on the screen: the window stays
// hidden.
void DrawHidden(HWND tree) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 320, 480);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// An item's caption as the control holds it (which asks its owner nothing).
std::string ItemText(HWND tree, HTREEITEM item) {
    wchar_t text[300] = {};
    TVITEMW tv{};
    tv.mask = TVIF_HANDLE | TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 300;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return Narrow(text);
}

// The component on the system's tree view, over the machine in memory.
class Win32TreeTest : public ::testing::Test {
protected:
    Win32TreeTest() {
        m.AddFolder("C:\\Windows\\System32");
        m.AddFolder("D:\\SETUP");
    }
    Tdirtree& Open() {
        rig.Make();
        host->Create(view);
        return *rig.dt;
    }
    TreeNode Node(const char* path) const { return rig.Find(path); }
    // The control's item of a root node, found by its caption.
    HTREEITEM RootItem(TreeNode node) const {
        for (HTREEITEM item = TreeView_GetRoot(view.Handle()); item;
             item = TreeView_GetNextSibling(view.Handle(), item)) {
            if (ItemText(view.Handle(), item) == view.Text(node)) return item;
        }
        return nullptr;
    }

    toolkit::Window<TreeHost> host = toolkit::Window<TreeHost>::Make();
    Win32TreeView view;
    fakes::DirTreeRig rig{view};
    fakes::FakeMachine& m = rig.machine;
};

TEST_F(Win32TreeTest, TheUsersKeysExpandAndCollapseThroughTheParentsNotifications) {
    Tdirtree& dt = Open();
    Labels asked;
    dt.OnExpanding = [&](Component*, TreeNode node, bool&) { asked.push_back(rig.Label(node)); };
    dt.OnCollapsing = [&](Component*, TreeNode node, bool&) {
        asked.push_back("collapse " + rig.Label(node));
    };
    view.Select(Node("C:\\"));
    ASSERT_EQ(dt.Directory(), "C:\\");
    // Creating the control and selecting C: may already have routed notifications, so only the
    // increase counts.
    const int routedBefore = host->routed;
    // The keypad's plus key expands the selected item. Sending it straight to the control needs no
    // focus, and the notifications have been handled by the time the call returns.
    SendMessageW(view.Handle(), WM_KEYDOWN, VK_ADD, 0);
    EXPECT_GT(host->routed, routedBefore);
    EXPECT_EQ(asked, Labels{"C:\\"});
    EXPECT_TRUE(view.Expanded(Node("C:\\")));
    EXPECT_EQ(rig.Labels(Node("C:\\")), Labels{"C:\\WINDOWS\\"});
    // Windows contains System32, so it gets a placeholder child instead of a listing until it is
    // expanded itself.
    EXPECT_EQ(rig.Labels(Node("C:\\WINDOWS\\")), Labels{"[ ]"});  // probed
    SendMessageW(view.Handle(), WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_EQ(asked, (Labels{"C:\\", "collapse C:\\"}));
    EXPECT_FALSE(view.Expanded(Node("C:\\")));
}

TEST_F(Win32TreeTest, AnExpansionTheControlStartsItselfIsAskedToo) {
    Open();
    const TreeNode d = Node("D:\\");
    // D: has not been opened yet and holds only a placeholder; the expansion must swap it for the
    // real folder, which is the single deletion checked below.
    ASSERT_EQ(rig.Labels(d), Labels{"[u**]"});
    // A program's first expansion of an item: the control asks its parent.
    TreeView_Expand(view.Handle(), RootItem(d), TVE_EXPAND);
    EXPECT_EQ(rig.Labels(d), Labels{"D:\\SETUP\\"});
    EXPECT_TRUE(view.Expanded(d));
    ASSERT_EQ(rig.deletions.size(), 1u);
    EXPECT_EQ(rig.deletions[0].caption, "u**");
}

TEST_F(Win32TreeTest, ACaptionIsEditedInPlaceWithoutChangingThePath) {
    Tdirtree& dt = Open();
    // The handler changes the text through its reference, so the "!" in the final caption shows
    // that the handler's version is stored, not just what was typed.
    dt.OnEdited = [](Component*, TreeNode, std::string& s) { s += "!"; };
    dt.SetDirectory("C:\\Windows");
    const TreeNode windows = view.Selected();
    ASSERT_EQ(rig.Label(windows), "C:\\WINDOWS\\");
    HTREEITEM item = TreeView_GetSelection(view.Handle());
    // Windows edits only in a focused control; Wine edits in a hidden one too, which spares the
    // seconds that showing and hiding a window take on a bare Xvfb.
    SetFocus(view.Handle());
    HWND edit = TreeView_EditLabel(view.Handle(), item);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"Neu \u00c4");
    // FALSE means the edit is accepted, not cancelled.
    TreeView_EndEditLabelNow(view.Handle(), FALSE);
    EXPECT_EQ(view.Text(windows), "Neu \xC3\x84!");
    // The path comes from the node's data, not its caption, so neither the directory nor the
    // folder on the machine follows the edit.
    EXPECT_EQ(dt.Directory(), "C:\\WINDOWS\\");
    EXPECT_EQ(m.FileAttributes("C:\\Windows"), kAttrDirectory);

    dt.SetReadonly(true);
    // Read-only takes the edit style off the control, which then refuses to start an edit and
    // returns no edit window.
    EXPECT_EQ(GetWindowLongPtrW(view.Handle(), GWL_STYLE) & TVS_EDITLABELS, 0);
    EXPECT_EQ(TreeView_EditLabel(view.Handle(), item), nullptr);
    EXPECT_EQ(view.Text(windows), "Neu \xC3\x84!");
}

TEST_F(Win32TreeTest, TheParentsDestructionReleasesEveryNode) {
    const long nodesBefore = Win32TreeView::LiveNodes();
    Tdirtree& dt = Open();
    dt.SetDirectory("C:\\Windows\\System32");
    const std::vector<TreeNode> all = rig.AllNodes();
    // C:, Windows, System32, D: and D:'s placeholder already make five.
    ASSERT_GT(all.size(), 4u);
    // Walking down to System32 has deleted placeholders; only the deletions caused by the
    // destruction should be compared.
    rig.deletions.clear();
    host.reset();  // takes the tree view's window with it, passing on no notification
    EXPECT_FALSE(view.HandleAllocated());
    // A multiset, so that a node reported twice makes the comparison fail; a set would hide it.
    std::multiset<TreeNode> removed;
    for (const auto& d : rig.deletions) {
        removed.insert(d.node);
        EXPECT_TRUE(d.dataGone);
    }
    EXPECT_EQ(removed, std::multiset<TreeNode>(all.begin(), all.end()));
    EXPECT_EQ(dt.LiveNodeData(), 0u);
    EXPECT_EQ(Win32TreeView::LiveNodes(), nodesBefore);
    EXPECT_EQ(dt.Directory(), "?");
}

TEST_F(Win32TreeTest, AnErrorOfTheHostAsTheWindowGoesIsShownAndTheNodesGoStill) {
    const long nodesBefore = Win32TreeView::LiveNodes();
    Tdirtree& dt = Open();
    ASSERT_GT(Win32TreeView::LiveNodes(), nodesBefore);
    std::vector<std::string> errors;
    toolkit::Application::SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    view.OnWindow = [](HWND window) {
        if (window == nullptr) throw Error("The host let go badly");
    };
    view.DestroyWindow();
    toolkit::Application::SetErrorHandler(nullptr);
    EXPECT_EQ(errors, Labels{"The host let go badly"});
    EXPECT_FALSE(view.HandleAllocated());
    EXPECT_EQ(dt.LiveNodeData(), 0u);
    EXPECT_EQ(Win32TreeView::LiveNodes(), nodesBefore);
}

TEST_F(Win32TreeTest, TheBusyCursorStaysWhenTheMouseMovesOverTheTree) {
    Open();
    Win32UserInterface ui;
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const auto mouseMoved = [&] {
        SendMessageW(view.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(view.Handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    {
        BusyCursor busy(ui);
        mouseMoved();
        EXPECT_EQ(GetCursor(), wait);
    }
    mouseMoved();
    EXPECT_NE(GetCursor(), wait);  // not busy: the control's own
}

TEST_F(Win32TreeTest, TheControlIsToldTheIconsWhenItDraws) {
    Open();
    const TreeNode c = Node("C:\\");
    DrawHidden(view.Handle());
    const auto asked = host->icons.find(RootItem(c));
    ASSERT_NE(asked, host->icons.end());
    EXPECT_EQ(asked->second.first, 12);  // the machine's icon of drive C:
    EXPECT_EQ(view.ImageIndex(c), 12);
    EXPECT_EQ(view.SelectedIndex(c), 9);
}

TEST_F(Win32TreeTest, OtherControlsNotificationsAreNotClaimed) {
    Open();
    // The same notification code is sent twice with only hwndFrom changed, so the sender alone
    // decides whether the view claims it.
    NMHDR header{host->Handle(), 0, static_cast<UINT>(TVN_SELCHANGEDW)};
    LRESULT result = 0;
    EXPECT_FALSE(view.HandleNotify(header, result));
    header.hwndFrom = view.Handle();
    EXPECT_TRUE(view.HandleNotify(header, result));
}

// The control's window is held by the toolkit's window owner while it lives and let go once,
// however it goes; its nodes are reported removed while they can still be read.
TEST(Win32TreeViewWindow, IsOwnedWhileItLivesAndLetGoOnceHoweverItGoes) {
    using Host = toolkit::Window<TreeHost>;
    using View = std::unique_ptr<Win32TreeView>;
    struct Case {
        const char* name;
        std::function<void(Host& host, View& view)> end;
        long windowsLeft;  // of the host's and the tree view's
        Labels removed;
    };
    const Case cases[] = {
        {"the view's DestroyWindow",
         [](Host&, View& view) { view->DestroyWindow(); },
         1,
         {"child", "root"}},
        {"the view's destruction", [](Host&, View& view) { view.reset(); }, 1, {"child", "root"}},
        {"the parent's destruction", [](Host& host, View&) { host.reset(); }, 0, {"child", "root"}},
        {"a new border, which re-creates it",
         [](Host&, View& view) { view->SetBorder(false); },
         2,
         {}},
    };
    for (const Case& c : cases) {
        const long before = toolkit::OwnedWindow::Live();
        Host host = Host::Make();
        View view = std::make_unique<Win32TreeView>();
        contract::RecordingEvents events(*view);
        view->SetEvents(&events);
        host->Create(*view);
        view->AddChild(view->AddRoot("root"), "child");
        EXPECT_EQ(toolkit::OwnedWindow::Live(), before + 2) << c.name;
        c.end(host, view);
        EXPECT_EQ(toolkit::OwnedWindow::Live(), before + c.windowsLeft) << c.name;
        Labels removed = events.Of("deleted");
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, c.removed) << c.name;
        if (view) view->SetEvents(nullptr);
    }
}

// Real folders on drive C: of the test run's own prefix.
class Win32MachineTest : public ::testing::Test {
protected:
    // The space and the non-ASCII letters take every path through the conversion between UTF-8 and
    // UTF-16. It ends in a backslash so that names can be appended directly.
    static constexpr const wchar_t* kRoot = L"C:\\morvane tree \u00e9\u65e5\\";
    // Runs once for the whole suite, so the tests share these folders and must leave them as they
    // are.
    static void SetUpTestSuite() {
        CreateDirectoryW(kRoot, nullptr);
        // CreateDirectoryW makes one level at a time, so the parent folder comes before the one
        // inside it. Results are ignored: folders left from an earlier run do no harm.
        for (const wchar_t* name :
             {L"gamma", L"Beta", L"alpha", L"\u00c4rger", L"\u00c4rger\\\u65e5\u672c", L"Hidden"})
            CreateDirectoryW((std::wstring(kRoot) + name).c_str(), nullptr);
        SetFileAttributesW((std::wstring(kRoot) + L"Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
        HANDLE file = CreateFileW((std::wstring(kRoot) + L"file.txt").c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(file);
    }
    static void TearDownTestSuite() {
        DeleteFileW((std::wstring(kRoot) + L"file.txt").c_str());
        // RemoveDirectoryW takes only empty folders, hence the file first, the inner folder before
        // its parent and the root last.
        for (const wchar_t* name :
             {L"gamma", L"Beta", L"alpha", L"\u00c4rger\\\u65e5\u672c", L"\u00c4rger", L"Hidden"})
            RemoveDirectoryW((std::wstring(kRoot) + name).c_str());
        RemoveDirectoryW(kRoot);
    }
    static std::string Root() { return Narrow(kRoot); }

    // The component on the system's tree view, shell and collation over `files`; Open() makes the
    // view in a window of its own.
    struct RealTree {
        explicit RealTree(FolderSystem& files)
            : dt(nullptr, DirTreePorts{view, files, shell, collation, ui}) {}
        void Open() { host->Create(view); }
        toolkit::Window<TreeHost> host = toolkit::Window<TreeHost>::Make();
        Win32TreeView view;
        Win32Shell shell;
        Win32Collation collation;
        Win32UserInterface ui;
        Tdirtree dt;
    };
};

TEST_F(Win32MachineTest, FolderSearchesGiveNamesAndAttributesAndCloseTheirHandles) {
    Win32FolderSystem files;
    const long handles = toolkit::FindHandle::Live();
    FoundEntry entry;
    std::unique_ptr<FolderSearch> search;
    ASSERT_EQ(files.FindFirst(Root() + "*.*", entry, search), 0u);
    EXPECT_EQ(toolkit::FindHandle::Live(), handles + 1);
    std::set<std::string> names;
    uint32_t hiddenAttr = 0, fileAttr = 0;
    // FindFirst has already delivered an entry, so it is recorded before Next is asked for
    // another.
    do {
        names.insert(entry.Name);
        if (entry.Name == "Hidden") hiddenAttr = entry.Attributes;
        if (entry.Name == "file.txt") fileAttr = entry.Attributes;
    } while (search->Next(entry) == 0);
    EXPECT_EQ(search->Next(entry), kErrorNoMoreFiles);
    search.reset();
    EXPECT_EQ(toolkit::FindHandle::Live(), handles);
    // Compared as a set, since the order of a search depends on the file system. The "." and ".."
    // entries are passed on, not filtered out.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "alpha", "Beta", "gamma", "\xC3\x84rger",
                                            "Hidden", "file.txt"}));
    EXPECT_EQ(hiddenAttr & (kAttrDirectory | kAttrHidden), kAttrDirectory | kAttrHidden);
    EXPECT_EQ(fileAttr & kAttrDirectory, 0u);

    // A search that fails leaves no search object and no open handle.
    EXPECT_EQ(files.FindFirst(Root() + "nowhere\\*.*", entry, search), kErrorPathNotFound);
    EXPECT_FALSE(search);
    EXPECT_EQ(toolkit::FindHandle::Live(), handles);
    EXPECT_EQ(files.FileAttributes(Root() + "\xC3\x84rger") & kAttrDirectory, kAttrDirectory);
    EXPECT_EQ(files.FileAttributes(Root() + "nowhere"), kInvalidAttributes);
    // Bit 0 is drive A:, so bit 2 is C:.
    EXPECT_NE(files.LogicalDrives() & (1u << 2), 0u);
    EXPECT_EQ(files.DriveType("C:\\"), kDriveFixed);
    const std::optional<std::string> current = files.CurrentDirectory();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->substr(1, 2), ":\\");
}

TEST_F(Win32MachineTest, CollationIgnoresCaseAndOrdersByTheLocale) {
    Win32Collation collation;
    EXPECT_EQ(collation.Compare("alpha", "ALPHA"), 0);
    EXPECT_EQ(collation.Compare("\xC3\xA4rger", "\xC3\x84RGER"), 0);
    EXPECT_LT(collation.Compare("\xC3\x84rger", "Beta"), 0);
    EXPECT_GT(collation.Compare("gamma", "Beta"), 0);
    std::vector<std::string> names{"gamma", "Beta", "\xC3\x84rger", "alpha", "\xE6\x97\xA5"};
    EXPECT_EQ(collation.Sort(names), (std::vector<size_t>{3, 2, 1, 0, 4}));  // where each was
    EXPECT_EQ(names,
              (std::vector<std::string>{"alpha", "\xC3\x84rger", "Beta", "gamma", "\xE6\x97\xA5"}));
    // Sorted as Compare orders them, names it calls equal in their first order: hyphens,
    // spaces, digits, letters with and without diacritics, other scripts.
    const std::vector<std::string> tricky{
        "co-op", "coop", "Co op", "ALPHA", "alpha", "\xC3\x84rger", "arger", "b-eta", "beta",
        "Beta", "10", "9", "_x", "x_", "\xC3\x9F", "ss", "\xC3\x85ngstr\xC3\xB6m", "\xC3\xB8re",
        "\xE6\x97\xA5\xE6\x9C\xAC", "Zulu", "zulu", "a.b", "a b", "\xC2\xADsoft",
        // Names whose keys outgrow any made before them.
        std::string(250, 'a') + "c", std::string(250, 'A') + "b",
        std::string(300, 'a') + "\xC3\xA4", std::string(300, 'a')};
    std::vector<std::string> sorted = tricky;
    const std::vector<size_t> from = collation.Sort(sorted);
    ASSERT_EQ(from.size(), tricky.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(sorted[i], tricky[from[i]]);
        if (i == 0) continue;
        const int compared = collation.Compare(sorted[i - 1], sorted[i]);
        EXPECT_LE(compared, 0) << sorted[i - 1] << " before " << sorted[i];
        if (compared == 0) {
            EXPECT_LT(from[i - 1], from[i]) << sorted[i];
        }
    }
    EXPECT_EQ(collation.LowerCase("C:\\RECYCLED\\\xC3\x84\xC3\x96"),
              "c:\\recycled\\\xC3\xA4\xC3\xB6");
}

TEST_F(Win32MachineTest, TheShellNamesAndNumbersFoldersFromItsSharedIconList) {
    Win32Shell shell;
    EXPECT_NE(shell.SmallIconList(), 0u);
    EXPECT_FALSE(shell.DisplayName("C:\\").empty());
    // Icon numbers vary from system to system, so only a valid, non-negative index is expected.
    EXPECT_GE(shell.Icon("C:\\"), 0);
    EXPECT_EQ(shell.DisplayName(Root() + "\xC3\x84rger\\"), "\xC3\x84rger");
    EXPECT_GE(shell.Icon(Root() + "\xC3\x84rger\\"), 0);
    EXPECT_GE(shell.OpenIcon(Root() + "\xC3\x84rger\\"), 0);
}

TEST_F(Win32MachineTest, TheTreeListsSortsAndNavigatesRealFolders) {
    Win32FolderSystem files;
    RealTree t(files);
    std::vector<std::string> changes;
    t.dt.OnChange = [&](Component*, TreeNode node) {
        changes.push_back(t.dt.NodeData(node) ? t.dt.NodeData(node)->Path : "?");
    };
    t.Open();
    ASSERT_GT(t.view.Count(), 0u);
    EXPECT_EQ(t.dt.Directory(), "?");
    EXPECT_EQ(t.dt.ShellIcons().Handle, t.shell.SmallIconList());

    const std::string root = UpperAscii(Root());
    const std::string target = root + "\xC3\x84RGER\\\xE6\x97\xA5\xE6\x9C\xAC\\";
    t.dt.SetDirectory(Root() + "\xC3\xA4rger\\\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(t.dt.Directory(), target);
    EXPECT_EQ(changes, Labels{target});
    EXPECT_EQ(t.dt.DrivePaths()['C' - 'A'], target);
    // The test folder's children, in the locale's order; Hidden is listed under [dtNormal, dtAll].
    Labels children;
    for (TreeNode n = t.view.FirstChild(t.view.Parent(t.view.Parent(t.view.Selected()))); n;
         n = t.view.NextSibling(n))
        children.push_back(t.view.Text(n));
    EXPECT_EQ(children, (Labels{"alpha", "\xC3\x84rger", "Beta", "gamma", "Hidden"}));
    EXPECT_EQ(Win32UserInterface().Cursor(), kCursorDefault);

    t.dt.SetDirType({dtNormal});  // rebuilds: the folder is still there
    EXPECT_EQ(t.dt.Directory(), target);
    t.dt.SetDirectory(Root() + "Hidden");
    EXPECT_EQ(t.dt.Directory(), target);
}

// The captions are the shell's display names wherever the shell may name a folder otherwise: a
// read-only or system folder with a desktop.ini that names it, a name with a class-id suffix, a
// drive; and the names as listed, which are the shell's own, for the rest.
TEST_F(Win32MachineTest, CaptionsAreTheShellsDisplayNames) {
    const std::wstring names = L"C:\\morvane names\\";
    const struct {
        const wchar_t* name;
        DWORD attr;  // 0: as made
        bool desktopIni;
    } folders[] = {
        {L"plain", 0, false},
        {L"read-only", FILE_ATTRIBUTE_READONLY, true},
        {L"system", FILE_ATTRIBUTE_SYSTEM, true},
        {L"Bin.{645FF040-5081-101B-9F08-00AA002F954E}", 0, false},
        {L"notes.txt", 0, false},
        {L"\u00c4rger \u65e5\u672c", 0, false},
    };
    CreateDirectoryW(names.c_str(), nullptr);
    for (const auto& f : folders) {
        const std::wstring path = names + f.name;
        CreateDirectoryW(path.c_str(), nullptr);
        if (f.desktopIni) {
            HANDLE ini = CreateFileW((path + L"\\desktop.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
            const char text[] = "[.ShellClassInfo]\r\nLocalizedResourceName=Named by its ini\r\n";
            DWORD written = 0;
            WriteFile(ini, text, sizeof text - 1, &written, nullptr);
            CloseHandle(ini);
        }
        if (f.attr) SetFileAttributesW(path.c_str(), f.attr);
    }
    {
        Win32FolderSystem files;
        RealTree t(files);
        t.Open();
        t.dt.SetDirectory(Narrow(names));
        const TreeNode folder = t.view.Selected();
        ASSERT_NE(folder, nullptr);
        ASSERT_TRUE(t.view.Expand(folder));
        size_t compared = 0;
        for (TreeNode n = t.view.FirstChild(folder); n; n = t.view.NextSibling(n), ++compared)
            EXPECT_EQ(t.view.Text(n), t.shell.DisplayName(t.dt.NodeData(n)->ListedPath))
                << t.dt.NodeData(n)->ListedPath;
        EXPECT_EQ(compared, std::size(folders));
        TreeNode c = t.view.FirstRoot();
        while (c && t.dt.NodeData(c)->Path != "C:\\") c = t.view.NextSibling(c);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(t.view.Text(c), t.shell.DisplayName("C:\\"));
    }
    for (const auto& f : folders) {
        const std::wstring path = names + f.name;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (f.desktopIni) {
            SetFileAttributesW((path + L"\\desktop.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW((path + L"\\desktop.ini").c_str());
        }
        RemoveDirectoryW(path.c_str());
    }
    RemoveDirectoryW(names.c_str());
}

// Real folders, each search counted.
class CountedFolders : public Win32FolderSystem {
public:
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override {
        ++searches;
        patterns.push_back(pattern);
        return Win32FolderSystem::FindFirst(pattern, first, search);
    }
    // The searches of the folders right below `folder`.
    int Of(const std::string& folder) const {
        int count = 0;
        for (const std::string& p : patterns) {
            if (p.size() > folder.size() + 3 && p.compare(0, folder.size(), folder) == 0 &&
                p.find('\\', folder.size()) == p.size() - 4)
                ++count;
        }
        return count;
    }
    int searches = 0;
    std::vector<std::string> patterns;
};

// A large folder opened and paged through with the keys: each row shown has the expand button
// that its folder's contents give under the filter, probed as the row is first drawn; none is
// probed before. Right then opens the last one.
TEST_F(Win32MachineTest, EachRowShownWhileScrollingHasTheButtonOfItsFolder) {
    const std::wstring big = L"C:\\morvane scroll\\";
    constexpr int kChildren = 151;
    // Every third folder has a plain subfolder, the next one only a file, the one after only a
    // hidden subfolder, which [dtNormal] does not list.
    const auto name = [](int i) { return L"f" + std::to_wstring(100 + i); };
    const auto hasButton = [](int i) { return i % 3 == 0; };
    CreateDirectoryW(big.c_str(), nullptr);
    for (int i = 0; i < kChildren; ++i) {
        const std::wstring folder = big + name(i) + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        if (i % 3 == 0) CreateDirectoryW((folder + L"sub").c_str(), nullptr);
        if (i % 3 == 1)
            CloseHandle(CreateFileW((folder + L"x.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, 0, nullptr));
        if (i % 3 == 2) {
            CreateDirectoryW((folder + L"h").c_str(), nullptr);
            SetFileAttributesW((folder + L"h").c_str(), FILE_ATTRIBUTE_HIDDEN);
        }
    }
    {
        CountedFolders files;
        RealTree t(files);
        t.dt.SetDirType({dtNormal});
        t.Open();
        const HWND tree = t.view.Handle();
        t.dt.SetDirectory(Narrow(big));
        ASSERT_EQ(t.dt.Directory(), UpperAscii(Narrow(big)));
        files.searches = 0;
        SetFocus(tree);
        SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);  // opens the folder, read already
        const HTREEITEM folder = TreeView_GetSelection(tree);
        ASSERT_TRUE(t.view.Expanded(t.view.Selected()));
        EXPECT_EQ(files.searches, 0) << "children probed before they were shown";

        std::set<std::string> seen;
        for (int step = 0; step < 2 * kChildren; ++step) {
            const HTREEITEM selected = TreeView_GetSelection(tree);
            DrawHidden(tree);
            const UINT rows = TreeView_GetVisibleCount(tree);
            HTREEITEM item = TreeView_GetFirstVisible(tree);
            for (UINT row = 0; item && row < rows;
                 ++row, item = TreeView_GetNextVisible(tree, item)) {
                if (TreeView_GetParent(tree, item) != folder) continue;
                const std::string text = ItemText(tree, item);
                const int i = std::stoi(text.substr(1)) - 100;
                const auto told = t.host->buttons.find(item);
                ASSERT_NE(told, t.host->buttons.end()) << text << " drawn without its button";
                EXPECT_EQ(told->second != 0, hasButton(i)) << text;
                seen.insert(text);
            }
            // A page down while the folder has a page of rows left below the selection, else a
            // row down, until its last child is selected.
            int below = 0;
            for (HTREEITEM n = selected; n && below <= static_cast<int>(rows);
                 n = TreeView_GetNextSibling(tree, n))
                below += TreeView_GetParent(tree, n) == folder;
            if (TreeView_GetParent(tree, selected) == folder && below == 1) break;
            SendMessageW(tree, WM_KEYDOWN, below > static_cast<int>(rows) ? VK_NEXT : VK_DOWN, 0);
        }
        EXPECT_EQ(seen.size(), size_t{kChildren});
        // Each child probed once, as it was first drawn.
        EXPECT_EQ(files.Of(Narrow(big)), kChildren);

        // The last row has a folder: Right opens it.
        const TreeNode last = t.view.Selected();
        ASSERT_EQ(t.view.Text(last), Narrow(name(kChildren - 1)));
        SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_TRUE(t.view.Expanded(last));
        EXPECT_EQ(t.view.Text(t.view.FirstChild(last)), "sub");
    }
    for (int i = 0; i < kChildren; ++i) {
        const std::wstring folder = big + name(i) + L"\\";
        DeleteFileW((folder + L"x.txt").c_str());
        RemoveDirectoryW((folder + L"sub").c_str());
        RemoveDirectoryW((folder + L"h").c_str());
        RemoveDirectoryW(folder.c_str());
    }
    RemoveDirectoryW(big.c_str());
}

// A folder the shell gives no icon has the icons of a folder in general, never none: one that
// has gone since it was listed, or one whose path is longer than MAX_PATH (which some versions of
// the shell cannot read).
TEST_F(Win32MachineTest, AFolderTheShellGivesNoIconHasTheGenericFolderIcon) {
    std::wstring path = L"C:\\morvane long\\";
    std::vector<std::wstring> made;
    CreateDirectoryW(path.c_str(), nullptr);
    while (path.size() <= MAX_PATH + 20) {
        path += std::wstring(60, L'x') + L"\\";
        made.push_back(path);
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    ASSERT_NE(GetFileAttributesW((L"\\\\?\\" + path).c_str()), INVALID_FILE_ATTRIBUTES);
    const auto generic = [](UINT flags) {
        SHFILEINFOW info{};
        EXPECT_NE(toolkit::ShellFileInfo(
                      L"folder", FILE_ATTRIBUTE_DIRECTORY, &info,
                      flags | SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
                  0u);
        return info.iIcon;
    };
    const int closed = generic(0), open = generic(SHGFI_OPENICON);
    ASSERT_GE(closed, 0);
    ASSERT_GE(open, 0);
    Win32Shell shell;
    EXPECT_GE(shell.Icon(Narrow(path)), 0);
    EXPECT_GE(shell.OpenIcon(Narrow(path)), 0);
    const std::string gone = Root() + "gone\\";
    ASSERT_EQ(GetFileAttributesW(Widen(gone).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(shell.Icon(gone), closed);
    EXPECT_EQ(shell.OpenIcon(gone), open);
    for (auto level = made.rbegin(); level != made.rend(); ++level)
        RemoveDirectoryW((L"\\\\?\\" + *level).c_str());
    RemoveDirectoryW(L"C:\\morvane long\\");
}

// Real folders whose listing stops once for a while, as a slow disk or a large folder does.
class SlowFolders : public Win32FolderSystem {
public:
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override {
        if (++searches == 1) Sleep(300);
        return Win32FolderSystem::FindFirst(pattern, first, search);
    }
    int searches = 0;
};

// While a folder is read, the timer's ticks are still handled, each with the busy cursor shown.
TEST_F(Win32MachineTest, ALongExpansionKeepsTheTicksWithTheBusyCursor) {
    const std::wstring many = L"C:\\morvane many\\";
    CreateDirectoryW(many.c_str(), nullptr);
    for (int i = 0; i < 20; ++i) CreateDirectoryW((many + std::to_wstring(i)).c_str(), nullptr);
    {
        SlowFolders files;
        RealTree t(files);
        t.Open();
        t.dt.SetDirectory("C:\\");
        t.view.Expand(t.view.Selected());  // the drive's children probed, but not read
        TreeNode folder = t.view.FirstChild(t.view.Selected());
        while (folder && t.dt.NodeData(folder)->ListedPath != Narrow(many))
            folder = t.view.NextSibling(folder);
        ASSERT_NE(folder, nullptr);
        ASSERT_FALSE(t.dt.NodeData(folder)->Loaded);
        ASSERT_TRUE(t.view.HasChildren(folder));  // probed
        bool expanding = false;
        int ticks = 0, busy = 0;
        const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
        toolkit::SuperTimer timer;
        timer.OnTimer = [&] {
            if (!expanding) return;
            ++ticks;
            busy += GetCursor() == wait;
        };
        timer.SetInterval(10);
        timer.SetEnabled(true);
        files.searches = 0;
        expanding = true;
        EXPECT_TRUE(t.view.Expand(folder));
        expanding = false;
        timer.SetEnabled(false);
        EXPECT_EQ(files.searches, 1);  // the listing; each child is probed when it is drawn
        EXPECT_GE(ticks, 1) << "no tick during the expansion";
        EXPECT_EQ(busy, ticks) << "a tick without the busy cursor";
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    }
    for (int i = 0; i < 20; ++i) RemoveDirectoryW((many + std::to_wstring(i)).c_str());
    RemoveDirectoryW(many.c_str());
}

}  // namespace
}  // namespace morvane
