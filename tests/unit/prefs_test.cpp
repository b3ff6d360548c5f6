#include "dialogs/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/error.h"
#include "tests/fixtures/integer_texts.h"

namespace morvane {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool FoldedLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

// A sorted list box: items land in their case-insensitive place; the selection follows its item.
class FakeList : public ListControl {
public:
    std::vector<std::string> items;
    int selected = -1;

    void Clear() override {
        items.clear();
        selected = -1;
    }
    void Add(const std::string& text) override {
        const auto at = std::upper_bound(items.begin(), items.end(), text, FoldedLess);
        const int index = static_cast<int>(at - items.begin());
        items.insert(at, text);
        if (selected >= index) ++selected;
    }
    void SetItems(const std::vector<std::string>& texts) override {
        Clear();
        for (const std::string& text : texts) Add(text);
    }
    int Count() const override { return static_cast<int>(items.size()); }
    std::string Item(int index) const override { return items.at(index); }
    int IndexOf(const std::string& text) const override {
        const auto at = std::find(items.begin(), items.end(), text);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    }
    int ItemIndex() const override { return selected; }
    void SetItemIndex(int index) override { selected = index; }

    std::string SelectedText() const { return selected < 0 ? "" : items.at(selected); }
};

class FakeText : public TextControl {
public:
    std::string text;
    std::string Text() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
};

// A check box, or a radio button when it belongs to a group.
class FakeCheck : public CheckControl {
public:
    bool checked = false;
    bool enabled = true;
    std::vector<FakeCheck*>* group = nullptr;

    bool Checked() const override { return checked; }
    void SetChecked(bool value) override {
        if (value && group) {
            for (FakeCheck* other : *group) other->checked = false;
        }
        checked = value;
    }
    void SetEnabled(bool value) override { enabled = value; }
};

class FakeTrackBar : public TrackBarControl {
public:
    int32_t position = 0;
    int32_t Position() const override { return position; }
    void SetPosition(int32_t value) override { position = std::clamp<int32_t>(value, 0, 65535); }
};

// Answers each pattern with its entries; any other pattern finds nothing.
class FakeSearch : public FileSearch {
public:
    std::map<std::string, std::vector<FoundEntry>> entries;
    std::vector<std::string> patterns;

    // A folder that answers with this error instead of its entries (a drive without media).
    std::map<std::string, uint32_t> errors;

    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override {
        patterns.push_back(pattern);
        search.reset();
        if (const auto error = errors.find(pattern); error != errors.end()) return error->second;
        const auto it = entries.find(pattern);
        return StartListedSearch(it == entries.end() ? std::vector<FoundEntry>{} : it->second,
                                 first, search);
    }
};

struct Dialog {
    FakeList schemeList;
    FakeText editDir;
    FakeText editDelay;
    FakeTrackBar trackBar;
    std::map<std::string, FakeCheck, std::less<>> checkBoxes;  // each as the logic asks for it
    FakeCheck radioTop;
    FakeCheck radioRight;
    FakeCheck radioBottom;
    FakeCheck radioLeft;
    std::vector<FakeCheck*> radios{&radioTop, &radioRight, &radioBottom, &radioLeft};
    // The controls under their names in the form; the logic knows which setting each shows.
    PrefsLogic logic{{
        .SchemeList = schemeList,
        .EditDir = editDir,
        .EditDelay = editDelay,
        .DelayBar = trackBar,
        .RadioTop = radioTop,
        .RadioRight = radioRight,
        .RadioBottom = radioBottom,
        .RadioLeft = radioLeft,
        .CheckBox = [this](std::string_view name) { return &checkBoxes[std::string(name)]; },
    }};
    FakeCheck& checkAot = checkBoxes.at("CheckAot");
    FakeCheck& checkNoMove = checkBoxes.at("CheckNoMove");
    FakeCheck& checkFixPos = checkBoxes.at("CheckFixPos");

    Dialog() {
        for (FakeCheck* radio : radios) radio->group = &radios;
    }
    Dialog(const Dialog&) = delete;

    // 0 top, 1 right, 2 bottom, 3 left; -1 when none is checked.
    int CheckedRadio() const {
        for (int i = 0; i < 4; ++i) {
            if (radios[i]->checked) return i;
        }
        return -1;
    }
};

MonitorSettings Settings() {
    MonitorSettings s;
    s.TimerDelay = 1500;
    s.BarPos = 1;
    s.Scheme = "<none>";
    s.Dir = "c:\\skins\\";
    return s;
}

auto Fields(const MonitorSettings& s) {
    return std::make_tuple(s.TimerDelay, s.Aot, s.NoMove, s.BarPos, s.FixPos, s.Scheme, s.Dir);
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

constexpr uint32_t kHidden = 0x02;
constexpr uint32_t kSystem = 0x04;
constexpr uint32_t kReadOnly = 0x01;
constexpr uint32_t kArchive = 0x20;

TEST(StorePrefs, ConvertsTheDelayAndClampsItTo1Through65535) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"0", 1},          {"-5", 1},      {"1", 1},      {"65535", 65535},   {"65536", 65535},
        {"100000", 65535}, {"$3E8", 1000}, {" 250", 250}, {"-2147483648", 1}, {"2147483647", 65535},
    };
    for (const auto& c : cases) {
        Dialog d;
        MonitorSettings s = Settings();
        d.editDelay.text = c.text;
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.TimerDelay, c.expected) << c.text;
    }
}

TEST(StorePrefs, AFailedConversionChangesNothingAfterTheSelectionFix) {
    const char* texts[] = {"250 ", "abc", "", "2147483648", "1 000"};
    for (const char* text : texts) {
        Dialog d;
        d.schemeList.Add("<none>");
        d.schemeList.Add("Blue");
        d.checkAot.checked = d.checkNoMove.checked = d.checkFixPos.checked = true;
        d.radioLeft.SetChecked(true);
        d.editDelay.text = text;
        MonitorSettings s = Settings();
        s.TimerDelay = 777;
        s.BarPos = 2;
        const MonitorSettings before = s;

        EXPECT_EQ(ErrorOf([&] { d.logic.StorePrefs(s); }),
                  "'" + std::string(text) + "' is not a valid integer value");
        EXPECT_EQ(d.schemeList.SelectedText(), "<none>") << text;
        EXPECT_EQ(Fields(s), Fields(before)) << text;
    }
}

// The radios count whether or not they are enabled; with none checked BarPos keeps its value.
TEST(StorePrefs, StoresTheChecksTheStyleAndTheEdge) {
    const struct {
        bool aot, noMove, fixPos;
        int radio;
        int32_t aotOut, noMoveOut, fixPosOut, barPosOut;
    } cases[] = {
        {false, false, false, -1, 0, 0, 0, 7}, {true, false, false, 0, 1, 0, 0, 1},
        {false, true, false, 1, 0, 1, 0, 2},   {false, false, true, 2, 0, 0, 1, 3},
        {true, true, true, 3, 1, 1, 1, 4},
    };
    for (const auto& c : cases) {
        Dialog d;
        d.editDelay.text = "1500";
        d.checkAot.checked = c.aot;
        d.checkNoMove.checked = c.noMove;
        d.checkFixPos.checked = c.fixPos;
        if (c.radio >= 0) d.radios[c.radio]->SetChecked(true);
        d.logic.RefreshRadios();
        MonitorSettings s = Settings();
        s.Aot = s.NoMove = s.FixPos = 2;
        s.BarPos = 7;

        d.logic.StorePrefs(s);
        EXPECT_EQ(s.Aot, c.aotOut) << c.radio;
        EXPECT_EQ(s.NoMove, c.noMoveOut) << c.radio;
        EXPECT_EQ(s.FixPos, c.fixPosOut) << c.radio;
        EXPECT_EQ(s.BarPos, c.barPosOut) << c.radio;
        // StorePrefs leaves the folder and the scheme alone.
        EXPECT_EQ(s.Scheme, "<none>");
        EXPECT_EQ(s.Dir, "c:\\skins\\");
    }
}

// Each BarPos shows as its radio, and OK gives back the same value: 1..4 through the radio, any
// other value because no radio is checked.
TEST(InitPrefs, ShowsTheEdgeAndOKKeepsIt) {
    const struct {
        int32_t barPos;
        int radio;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {7, -1}, {-1, -1}};
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.BarPos = c.barPos;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.CheckedRadio(), c.radio) << c.barPos;
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.BarPos, c.barPos);
    }
}

TEST(InitPrefs, AnEdgeOutside1To4LeavesTheRadiosAsTheyWere) {
    Dialog d;
    FakeSearch search;
    d.radioRight.SetChecked(true);
    MonitorSettings s = Settings();
    s.BarPos = 7;
    d.logic.InitPrefs(s, search);
    EXPECT_EQ(d.CheckedRadio(), 1);
}

TEST(InitPrefs, ChecksAFlagOnlyFor1AndEnablesTheRadiosWithFixPos) {
    const struct {
        int32_t value;
        bool checked;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.Aot = s.NoMove = s.FixPos = c.value;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.checkAot.checked, c.checked) << c.value;
        EXPECT_EQ(d.checkNoMove.checked, c.checked) << c.value;
        EXPECT_EQ(d.checkFixPos.checked, c.checked) << c.value;
        for (const FakeCheck* radio : d.radios) EXPECT_EQ(radio->enabled, c.checked) << c.value;
    }
}

// Each check box shows its own setting and OK stores it back there: CheckAot Aot, CheckNoMove
// NoMove, CheckFixPos FixPos.
TEST(InitPrefs, EachCheckBoxShowsItsOwnSettingAndOKStoresItThere) {
    const struct {
        int32_t aot, noMove, fixPos;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.Aot = c.aot;
        s.NoMove = c.noMove;
        s.FixPos = c.fixPos;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.checkAot.checked, c.aot == 1) << c.aot << c.noMove << c.fixPos;
        EXPECT_EQ(d.checkNoMove.checked, c.noMove == 1) << c.aot << c.noMove << c.fixPos;
        EXPECT_EQ(d.checkFixPos.checked, c.fixPos == 1) << c.aot << c.noMove << c.fixPos;
        MonitorSettings stored = Settings();
        d.logic.StorePrefs(stored);
        EXPECT_EQ(std::make_tuple(stored.Aot, stored.NoMove, stored.FixPos),
                  std::make_tuple(c.aot, c.noMove, c.fixPos));
    }
}

// A form without one of the check boxes the settings need is a fault found when it is made.
TEST(PrefsLogic, ACheckBoxMissingFromTheFormFailsWhenTheLogicIsMade) {
    for (const char* missing : {"CheckAot", "CheckNoMove", "CheckFixPos"}) {
        Dialog d;
        std::string message = "(no error)";
        try {
            PrefsLogic logic({
                .SchemeList = d.schemeList,
                .EditDir = d.editDir,
                .EditDelay = d.editDelay,
                .DelayBar = d.trackBar,
                .RadioTop = d.radioTop,
                .RadioRight = d.radioRight,
                .RadioBottom = d.radioBottom,
                .RadioLeft = d.radioLeft,
                .CheckBox = [&](std::string_view name) -> CheckControl* {
                    return name == missing ? nullptr : &d.checkBoxes[std::string(name)];
                },
            });
        } catch (const std::logic_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "the preferences dialog has no check box " + std::string(missing));
    }
}

// The field keeps the stored text, the track bar clamps it, OK clamps it to 1..65535.
TEST(InitPrefs, ShowsTheDelayInTheFieldAndTheTrackBar) {
    const struct {
        int32_t delay;
        const char* text;
        int32_t position;
        int32_t afterOK;
    } cases[] = {
        {1500, "1500", 1500, 1500},
        {100000, "100000", 65535, 65535},
        {-5, "-5", 0, 1},
        {0, "0", 0, 1},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.TimerDelay = c.delay;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.editDelay.text, c.text);
        EXPECT_EQ(d.trackBar.position, c.position) << c.delay;
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.TimerDelay, c.afterOK) << c.delay;
    }
}

// The list is built from Dir as stored; the field shows it with the ASCII letters lower-cased.
TEST(InitPrefs, ShowsTheFolderLowerCasedAndListsItAsStored) {
    const struct {
        const char* dir;
        const char* shown;
    } cases[] = {
        {"C:\\Skins\\", "c:\\skins\\"},
        {"D:\\\xC3\x89T\xC3\x89\\Th\xC3\xA8mes\\", "d:\\\xC3\x89t\xC3\x89\\th\xC3\xA8mes\\"},
        {"@AZ[`az{", "@az[`az{"},
        {"", ""},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.Dir = c.dir;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.editDir.text, c.shown);
        EXPECT_EQ(search.patterns, std::vector<std::string>{std::string(c.dir) + "*.*"});
    }
}

// One dialog for all cases, so each refresh also shows that the previous list and selection go.
TEST(RefreshList, ListsTheFoldersAndSelectsTheExactScheme) {
    FakeSearch search;
    search.entries["c:\\skins\\*.*"] = {
        {".", kAttrDirectory},
        {"..", kAttrDirectory},
        {"Blue", kAttrDirectory},
        {"Hidden", kAttrDirectory | kHidden},
        {"System", kAttrDirectory | kSystem | kHidden},
        {"Archive", kAttrDirectory | kArchive},
        {"readme.txt", kArchive},
        {"notes", kReadOnly},
    };
    search.errors["e:\\*.*"] = kErrorNotReady;
    search.entries["c:\\skins*.*"] = {
        {"skins", kAttrDirectory},
        {"skins.txt", kArchive},
        {"SkinsOld", kAttrDirectory},
    };
    const std::vector<std::string> all = {"<none>", "Archive", "Blue", "Hidden", "System"};
    const struct {
        const char* folder;
        const char* scheme;
        const char* pattern;
        std::vector<std::string> items;
        const char* selected;
    } cases[] = {
        {"c:\\skins\\", "Blue", "c:\\skins\\*.*", all, "Blue"},
        {"c:\\skins\\", "blue", "c:\\skins\\*.*", all, ""},
        {"c:\\skins", "skins", "c:\\skins*.*", {"<none>", "skins", "SkinsOld"}, "skins"},
        {"c:\\skins\\", "<none>", "c:\\skins\\*.*", all, "<none>"},
        {"c:\\missing\\", "Blue", "c:\\missing\\*.*", {"<none>"}, ""},
        // A drive without media answers with its error: the list goes on without it.
        {"e:\\", "Blue", "e:\\*.*", {"<none>"}, ""},
        {"c:\\skins\\", "", "c:\\skins\\*.*", all, ""},
    };
    Dialog d;
    for (const auto& c : cases) {
        MonitorSettings s = Settings();
        s.Scheme = c.scheme;
        d.logic.RefreshList(s, search, c.folder);
        EXPECT_EQ(search.patterns.back(), c.pattern);
        EXPECT_EQ(d.schemeList.items, c.items) << c.folder;
        EXPECT_EQ(d.schemeList.SelectedText(), c.selected) << c.folder << " " << c.scheme;
    }
}

TEST(TakeChosenFolder, PutsTheChosenFolderLowerCasedAndListsIt) {
    FakeSearch search;
    search.entries["c:\\skins\\*.*"] = {{"Blue", kAttrDirectory}};
    search.entries["d:\\*.*"] = {{"Blue", kAttrDirectory}, {"Red", kAttrDirectory}};
    search.entries["c:\\my \xC3\x89t\xC3\xA9\\*.*"] = {{"Grey", kAttrDirectory}};
    const struct {
        const char* directory;
        const char* shown;
        std::vector<std::string> items;
        const char* selected;
    } cases[] = {
        {"D:\\", "d:\\", {"<none>", "Blue", "Red"}, "Blue"},  // a drive root
        {"C:\\My \xC3\x89t\xC3\xA9\\", "c:\\my \xC3\x89t\xC3\xA9\\", {"<none>", "Grey"}, ""},
        {"?", "c:\\skins\\", {"<none>", "Blue"}, "Blue"},  // nothing chosen: all stays as it was
    };
    for (const auto& c : cases) {
        Dialog d;
        MonitorSettings s = Settings();
        s.Scheme = "Blue";
        d.logic.InitPrefs(s, search);
        d.logic.TakeChosenFolder(s, search, c.directory);
        EXPECT_EQ(d.editDir.text, c.shown);
        EXPECT_EQ(d.schemeList.items, c.items) << c.directory;
        EXPECT_EQ(d.schemeList.SelectedText(), c.selected) << c.directory;
        // The list is searched again only for a chosen folder.
        EXPECT_EQ(search.patterns.back(), std::string(c.shown) + "*.*");
    }
}

// OK with nothing selected selects the first item in list order, which ApplyPrefs then takes.
TEST(StorePrefs, WithNothingSelectedTakesTheFirstItem) {
    const struct {
        std::vector<FoundEntry> folders;
        const char* first;
    } cases[] = {
        {{{"Blue", kAttrDirectory}}, "<none>"},
        {{{"Blue", kAttrDirectory}, {"(old)", kAttrDirectory}}, "(old)"},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        search.entries["c:\\skins\\*.*"] = c.folders;
        MonitorSettings s = Settings();
        s.Scheme = "blue";
        d.logic.InitPrefs(s, search);
        ASSERT_EQ(d.schemeList.ItemIndex(), -1);

        d.logic.StorePrefs(s);
        EXPECT_EQ(d.schemeList.ItemIndex(), 0);
        d.logic.ApplyPrefs(s);
        EXPECT_EQ(s.Scheme, c.first);
    }
}

struct ApplyDialog : Dialog {
    ApplyDialog() {
        schemeList.Add("<none>");
        schemeList.Add("Blue");
        schemeList.SetItemIndex(1);
        editDir.text = "D:\\Typed\\";
    }
};

// The folder field and the selected scheme; the rest StorePrefs has stored. What the monitor does
// with them is the monitor's (its Apply).
TEST(ApplyPrefs, TakesOverTheFolderAndTheScheme) {
    ApplyDialog d;
    MonitorSettings s = Settings();
    s.TimerDelay = 500;
    d.logic.ApplyPrefs(s);
    EXPECT_EQ(s.Dir, "D:\\Typed\\");
    EXPECT_EQ(s.Scheme, "Blue");
    EXPECT_EQ(s.TimerDelay, 500);
}

// The double click loads the clicked scheme from the folder the list shows, and leaves Dir and
// Scheme a pair that names it: the stored Dir for the list InitPrefs built, the folder given to
// Enter in EditDir or to the chooser's OK once the list was rebuilt from it. A folder typed without
// Enter has not rebuilt the list and changes nothing.
TEST(SchemeListDblClick, LoadsTheClickedSchemeFromTheFolderTheListWasBuiltFrom) {
    const struct {
        const char* name;
        std::function<void(Dialog&, const MonitorSettings&, FakeSearch&)> rebuild;
        const char* dir;  // Dir afterwards
    } cases[] = {
        {"the list of Dir", [](Dialog&, const MonitorSettings&, FakeSearch&) {}, "C:\\Skins\\"},
        {"Enter in EditDir",
         [](Dialog& d, const MonitorSettings& s, FakeSearch& search) {
             d.editDir.text = "D:\\Typed\\";
             d.logic.RefreshList(s, search, d.editDir.text);
         },
         "D:\\Typed\\"},
        {"the chooser's OK",
         [](Dialog& d, const MonitorSettings& s, FakeSearch& search) {
             d.logic.TakeChosenFolder(s, search, "E:\\Chosen\\");
         },
         "e:\\chosen\\"},
        {"a folder typed without Enter",
         [](Dialog& d, const MonitorSettings&, FakeSearch&) { d.editDir.text = "D:\\Typed\\"; },
         "C:\\Skins\\"},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        for (const char* folder : {"C:\\Skins\\", "D:\\Typed\\", "e:\\chosen\\"})
            search.entries[std::string(folder) + "*.*"] = {{"Blue", kAttrDirectory}};
        MonitorSettings s = Settings();
        s.Dir = "C:\\Skins\\";
        d.logic.InitPrefs(s, search);
        c.rebuild(d, s, search);
        d.schemeList.SetItemIndex(d.schemeList.IndexOf("Blue"));
        EXPECT_TRUE(d.logic.SchemeListDblClick(s)) << c.name;
        EXPECT_EQ(s.Dir, c.dir) << c.name;
        EXPECT_EQ(s.Scheme, "Blue") << c.name;
    }
}

TEST(SchemeListDblClick, DoesNothingWithoutASelection) {
    ApplyDialog d;
    d.schemeList.SetItemIndex(-1);
    MonitorSettings s = Settings();
    const MonitorSettings before = s;
    EXPECT_FALSE(d.logic.SchemeListDblClick(s));
    EXPECT_EQ(Fields(s), Fields(before));
}

TEST(EditDelayEnter, MovesTheTrackBarAndKeepsTheText) {
    const struct {
        const char* text;
        int32_t position;
    } cases[] = {{"100000", 65535}, {"250", 250}, {"-5", 0}, {"$3E8", 1000}};
    for (const auto& c : cases) {
        Dialog d;
        d.editDelay.text = c.text;
        d.logic.EditDelayEnter();
        EXPECT_EQ(d.trackBar.position, c.position) << c.text;
        EXPECT_EQ(d.editDelay.text, c.text);
    }
}

TEST(EditDelayEnter, ATextThatDoesNotConvertLeavesTheTrackBar) {
    for (const char* text : {"abc", "250 "}) {
        Dialog d;
        d.trackBar.position = 1234;
        d.editDelay.text = text;
        EXPECT_EQ(ErrorOf([&] { d.logic.EditDelayEnter(); }),
                  "'" + std::string(text) + "' is not a valid integer value");
        EXPECT_EQ(d.trackBar.position, 1234) << text;
    }
}

// One table for both routes the delay text takes: OK stores it clamped to 1..65535, Enter moves
// the track bar, which clamps it to 0..65535; a text that does not convert raises the conversion
// message on either route and leaves the delay and the track bar as they were.
TEST(DelayText, ConvertsAlikeOnOKAndOnEnter) {
    for (const fixtures::DelayTextCase& c : fixtures::DelayTexts()) {
        const std::string failure = "'" + std::string(c.text) + "' is not a valid integer value";
        {
            Dialog d;
            MonitorSettings s = Settings();
            s.TimerDelay = 777;
            d.editDelay.text = c.text;
            EXPECT_EQ(ErrorOf([&] { d.logic.StorePrefs(s); }), c.stored ? "(no error)" : failure)
                << "OK with \"" << c.text << '"';
            EXPECT_EQ(s.TimerDelay, c.stored.value_or(777)) << "OK with \"" << c.text << '"';
        }
        {
            Dialog d;
            d.trackBar.position = 1234;
            d.editDelay.text = c.text;
            EXPECT_EQ(ErrorOf([&] { d.logic.EditDelayEnter(); }),
                      c.position ? "(no error)" : failure)
                << "Enter with \"" << c.text << '"';
            EXPECT_EQ(d.trackBar.position, c.position.value_or(1234))
                << "Enter with \"" << c.text << '"';
            EXPECT_EQ(d.editDelay.text, c.text);
        }
    }
}

// The track bar's position goes into the field; its left end, 0, is stored as 1 by OK.
TEST(ShowTrackBarDelay, WritesThePositionIntoTheField) {
    const struct {
        int32_t position;
        const char* text;
        int32_t afterOK;
    } cases[] = {{0, "0", 1}, {5461, "5461", 5461}, {65535, "65535", 65535}};
    for (const auto& c : cases) {
        Dialog d;
        d.editDelay.text = "1500";
        d.trackBar.position = c.position;
        d.logic.ShowTrackBarDelay();
        EXPECT_EQ(d.editDelay.text, c.text);
        MonitorSettings s = Settings();
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.TimerDelay, c.afterOK);
    }
}

TEST(RefreshRadios, FollowsFixPosAndKeepsTheChoice) {
    Dialog d;
    d.radioLeft.SetChecked(true);
    for (const bool fixPos : {false, true}) {
        d.checkFixPos.checked = fixPos;
        d.logic.RefreshRadios();
        for (const FakeCheck* radio : d.radios) EXPECT_EQ(radio->enabled, fixPos);
        EXPECT_EQ(d.CheckedRadio(), 3);
    }
}

}  // namespace
}  // namespace morvane
