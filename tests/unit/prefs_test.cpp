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
#include "base/languages.h"
#include "base/texts.h"
#include "tests/fixtures/integer_texts.h"

namespace morvane {
namespace {

// Only A to Z change. Bytes of UTF-8 letters outside ASCII pass through, so an accented capital
// stays distinct from its small form.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes compare as unsigned, so those above 0x7F sort after ASCII even where char is signed. Of
// two texts that agree up to the end of the shorter one, the shorter comes first.
bool FoldedLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

// A sorted list box: items land in their case-insensitive place; the selection follows its item.
class FakeList : public ListControl {
public:
    std::vector<std::string> items;
    // -1 means nothing is selected. Tests read and write this index through ItemIndex and
    // SetItemIndex, which do no range check.
    int selected = -1;

    void Clear() {
        items.clear();
        selected = -1;
    }
    void Add(const std::string& text) {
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

    // Gives an empty text when nothing is selected; an index past the end makes at() throw.
    std::string SelectedText() const { return selected < 0 ? "" : items.at(selected); }
};

class FakeText : public TextControl {
public:
    std::string text;
    bool enabled = true;
    std::string Text() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    void SetEnabled(bool value) override { enabled = value; }
};

// A check box, or a radio button when it belongs to a group.
class FakeCheck : public CheckControl {
public:
    bool checked = false;
    bool enabled = true;
    // Null for a check box. For a radio button it points to the list of its whole group, itself
    // included, which the button does not own.
    std::vector<FakeCheck*>* group = nullptr;

    bool Checked() const override { return checked; }
    // The group is cleared before the value is set, because the button is in its own group and
    // would otherwise clear itself. Passing false leaves the other buttons alone, so a group can
    // end up with none checked. Tests that write checked directly bypass this.
    void SetChecked(bool value) override {
        if (value && group) {
            for (FakeCheck* other : *group) other->checked = false;
        }
        checked = value;
    }
    // Enabling is recorded apart from checked, so a disabled button keeps its choice.
    void SetEnabled(bool value) override { enabled = value; }
};

class FakeTrackBar : public TrackBarControl {
public:
    FakeTrackBar(int32_t minimum = 0, int32_t maximum = 65535)
        : position(minimum), minimum(minimum), maximum(maximum) {}
    int32_t position;
    int32_t minimum, maximum;
    int32_t Position() const override { return position; }
    void SetPosition(int32_t value) override { position = std::clamp(value, minimum, maximum); }
};

class FakeHotKey : public HotKeyControl {
public:
    int32_t value = 0;
    int32_t Value() const override { return value; }
    void SetValue(int32_t v) override { value = v; }
};

// A drop-down list: its items in the order given, the chosen index kept while it is one.
class FakeChoice : public ChoiceControl {
public:
    std::vector<std::string> items;
    int chosen = -1;
    void SetItems(const std::vector<std::string>& texts) override {
        items = texts;
        if (chosen >= static_cast<int>(items.size())) chosen = -1;
    }
    int ItemIndex() const override { return chosen; }
    void SetItemIndex(int index) override { chosen = index; }
};

// The startup entry in memory, with the program's path; a write or removal fails with `failure`.
class FakeStartup : public StartupEntry {
public:
    std::string path = "C:\\Program Files\\Morvane\\morvane.exe";
    std::optional<std::string> value;
    std::string failure;
    std::vector<std::string> calls;  // "write <command>", "remove"
    std::string ProgramPath() const override { return path; }
    std::optional<std::string> Read() override { return value; }
    void Write(std::string_view command) override {
        calls.push_back("write " + std::string(command));
        if (!failure.empty()) throw Error(failure);
        value = std::string(command);
    }
    void Remove() override {
        calls.push_back("remove");
        if (!failure.empty()) throw Error(failure);
        value.reset();
    }
};

// Answers each pattern with its entries; any other pattern finds nothing.
class FakeSearch : public FileSearch {
public:
    // The key is the full pattern, wildcard included, as in "c:\\skins\\*.*"; it must match the
    // searched text exactly, case too.
    std::map<std::string, std::vector<FoundEntry>> entries;
    // Every pattern asked for, in order, including those that end in an error or find nothing.
    std::vector<std::string> patterns;

    // A folder that answers with this error instead of its entries (a drive without media).
    std::map<std::string, uint32_t> errors;

    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override {
        patterns.push_back(pattern);
        // The caller's search is dropped first, so one left over from an earlier call does not
        // survive an error.
        search.reset();
        // An error set for a pattern wins over entries set for the same one.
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
    FakeText editWarnAt;
    FakeTrackBar opacityBar{20, 100};
    FakeText opacityValue;
    FakeHotKey hotKeyField;
    FakeText hotKeyNote;
    FakeChoice languageList;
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
        .EditWarnAt = editWarnAt,
        .OpacityBar = opacityBar,
        .OpacityValue = opacityValue,
        .HotKeyField = hotKeyField,
        .HotKeyNote = hotKeyNote,
        .LanguageList = languageList,
        .CheckBox = [this](std::string_view name) { return &checkBoxes[std::string(name)]; },
    }};
    FakeCheck& checkAot = checkBoxes.at("CheckAot");
    FakeCheck& checkNoMove = checkBoxes.at("CheckNoMove");
    FakeCheck& checkFixPos = checkBoxes.at("CheckFixPos");
    FakeCheck& checkWarn = checkBoxes.at("CheckWarn");
    FakeCheck& checkStartup = checkBoxes.at("CheckStartup");

    // Each radio gets the shared group here; until then it would act as a lone check box.
    Dialog() {
        for (FakeCheck* radio : radios) radio->group = &radios;
    }
    // A copy would still have its radio pointers aimed at the original's buttons.
    Dialog(const Dialog&) = delete;

    // 0 top, 1 right, 2 bottom, 3 left; -1 when none is checked.
    int CheckedRadio() const {
        for (int i = 0; i < 4; ++i) {
            if (radios[i]->checked) return i;
        }
        return -1;
    }
};

// The starting point for most tests. Dir ends with a backslash because the scheme name and the
// search wildcard are appended to it directly.
MonitorSettings Settings() {
    MonitorSettings s;
    s.TimerDelay = 1500;
    s.BarPos = 1;
    s.Scheme = "<none>";
    s.Dir = "c:\\skins\\";
    return s;
}

auto Fields(const MonitorSettings& s) {
    return std::make_tuple(s.TimerDelay, s.Aot, s.NoMove, s.BarPos, s.FixPos, s.HideFullScreen,
                           s.WarnAt, s.TrayLoad, s.Opacity, s.ClickThrough, s.HotKey, s.Scheme,
                           s.Dir, s.Language);
}

// Turns the outcome into text so that success and failure compare alike. Only Error is caught;
// another exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// These bits are combined with kAttrDirectory in the folder entries; only the directory bit makes
// an entry a scheme.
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

// ---- The other options
// ---------------------------------------------------------------------------

// Each new check box shows its own setting (checked for 1 only) and OK stores 1 or 0 there:
// CheckHideFullScreen HideFullScreen, CheckTrayLoad TrayLoad, CheckClickThrough ClickThrough.
TEST(InitPrefs, TheOtherOptionsCheckBoxesShowTheirOwnSettingAndOKStoresItThere) {
    const struct {
        int32_t hide, trayLoad, clickThrough;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {2, -1, 2}};
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.HideFullScreen = c.hide;
        s.TrayLoad = c.trayLoad;
        s.ClickThrough = c.clickThrough;
        d.editDelay.text = "1500";
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.checkBoxes.at("CheckHideFullScreen").checked, c.hide == 1) << c.hide;
        EXPECT_EQ(d.checkBoxes.at("CheckTrayLoad").checked, c.trayLoad == 1) << c.trayLoad;
        EXPECT_EQ(d.checkBoxes.at("CheckClickThrough").checked, c.clickThrough == 1);
        MonitorSettings stored = Settings();
        d.logic.StorePrefs(stored);
        EXPECT_EQ(std::make_tuple(stored.HideFullScreen, stored.TrayLoad, stored.ClickThrough),
                  std::make_tuple(c.hide == 1 ? 1 : 0, c.trayLoad == 1 ? 1 : 0,
                                  c.clickThrough == 1 ? 1 : 0));
    }
}

// WarnAt 0 is off: the box unchecked, the field at 90 and greyed; a level checks the box and is
// the field's text, enabled.
TEST(InitPrefs, TheWarningShowsItsLevelAndEnablesItsFieldWhileChecked) {
    const struct {
        int32_t warnAt;
        bool checked;
        const char* text;
    } cases[] = {{0, false, "90"}, {1, true, "1"}, {85, true, "85"}, {99, true, "99"}};
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.WarnAt = c.warnAt;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.checkWarn.checked, c.checked) << c.warnAt;
        EXPECT_EQ(d.editWarnAt.text, c.text) << c.warnAt;
        EXPECT_EQ(d.editWarnAt.enabled, c.checked) << c.warnAt;
        d.checkWarn.checked = !c.checked;
        d.logic.RefreshWarnField();
        EXPECT_EQ(d.editWarnAt.enabled, !c.checked) << c.warnAt;
    }
}

// The level converts as the delay does and is clamped to 1..99; unchecked, WarnAt is 0 whatever
// the field says.
TEST(StorePrefs, StoresTheWarningLevelClampedTo1Through99OrZeroWhenOff) {
    const struct {
        bool checked;
        const char* text;
        int32_t warnAt;
    } cases[] = {
        {true, "90", 90},  {true, "1", 1},    {true, "99", 99},  {true, "0", 1},
        {true, "100", 99}, {true, "-7", 1},   {true, "$50", 80}, {true, " 75", 75},
        {false, "85", 0},  {false, "abc", 0}, {false, "", 0},
    };
    for (const auto& c : cases) {
        Dialog d;
        d.editDelay.text = "1500";
        d.checkWarn.checked = c.checked;
        d.editWarnAt.text = c.text;
        MonitorSettings s = Settings();
        s.WarnAt = 42;
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.WarnAt, c.warnAt) << c.checked << " \"" << c.text << "\"";
    }
}

// A level or a delay that does not convert names its field, and nothing changes.
TEST(StorePrefs, AFieldThatDoesNotConvertNamesItselfAndChangesNothing) {
    const struct {
        const char* delay;
        const char* level;
        const char* field;
        const char* text;
    } cases[] = {{"1500", "abc", "EditWarnAt", "abc"},
                 {"1500", "", "EditWarnAt", ""},
                 {"1500", "9 0", "EditWarnAt", "9 0"},
                 {"x", "abc", "EditDelay", "x"}};
    for (const auto& c : cases) {
        Dialog d;
        d.editDelay.text = c.delay;
        d.checkWarn.checked = true;
        d.editWarnAt.text = c.level;
        d.checkBoxes.at("CheckTrayLoad").checked = true;
        d.opacityBar.position = 30;
        d.hotKeyField.value = 0x641;
        MonitorSettings s = Settings();
        const MonitorSettings before = s;
        std::string field = "(none)", message;
        try {
            d.logic.StorePrefs(s);
        } catch (const FieldError& e) {
            field = e.field;
            message = e.what();
        }
        EXPECT_EQ(field, c.field) << c.level;
        EXPECT_EQ(message, "'" + std::string(c.text) + "' is not a valid integer value");
        EXPECT_EQ(Fields(s), Fields(before)) << c.level;
    }
}

// The track bar shows the opacity (clamped to 20..100) with "NN %" beside it, moved it says its
// position, and OK stores that.
TEST(InitPrefs, TheOpacityShowsOnItsTrackBarAndLabelAndOKStoresIt) {
    const struct {
        int32_t opacity, position;
    } cases[] = {{100, 100}, {20, 20}, {55, 55}, {5, 20}, {250, 100}};
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.Opacity = c.opacity;
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.opacityBar.position, c.position) << c.opacity;
        EXPECT_EQ(d.opacityValue.text, std::to_string(c.position) + " %") << c.opacity;
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.Opacity, c.position);
    }
    Dialog d;
    d.opacityBar.position = 64;
    d.logic.ShowOpacity();
    EXPECT_EQ(d.opacityValue.text, "64 %");
}

TEST(InitPrefs, TheHotKeyShowsInItsFieldAndOKStoresTheFieldsValue) {
    Dialog d;
    FakeSearch search;
    MonitorSettings s = Settings();
    s.HotKey = 0x641;  // Ctrl+Alt+A
    d.hotKeyNote.text = kHotKeyTakenNote;
    d.logic.InitPrefs(s, search);
    EXPECT_EQ(d.hotKeyField.value, 0x641);
    EXPECT_EQ(d.hotKeyNote.text, "");
    d.hotKeyField.value = 0x270;  // Ctrl+F1
    d.logic.StorePrefs(s);
    EXPECT_EQ(s.HotKey, 0x270);
    d.hotKeyField.value = 0;
    d.logic.StorePrefs(s);
    EXPECT_EQ(s.HotKey, 0);
}

// The note says a key is held only when the hook says so; no key is never asked about.
TEST(HotKeyChosen, TheNoteSaysWhenAnotherProgramHoldsTheKey) {
    const struct {
        int32_t key;
        bool held;
        const char* note;
        std::vector<int32_t> asked;
    } cases[] = {
        {0x641, true, kHotKeyTakenNote, {0x641}},
        {0x641, false, "", {0x641}},
        {0, true, "", {}},
        {0x200, true, "", {}},  // Ctrl alone
    };
    for (const auto& c : cases) {
        Dialog d;
        d.hotKeyField.value = c.key;
        std::vector<int32_t> asked;
        d.logic.HotKeyChosen([&](int32_t key) {
            asked.push_back(key);
            return c.held;
        });
        EXPECT_EQ(d.hotKeyNote.text, c.note) << c.key << c.held;
        EXPECT_EQ(asked, c.asked) << c.key << c.held;
    }
    Dialog d;
    d.hotKeyField.value = 0x641;
    d.logic.HotKeyChosen(nullptr);
    EXPECT_EQ(d.hotKeyNote.text, "");
}

// "(Windows)" first, then each language by its own name; the stored tag's language chosen, an
// empty or unknown one as "(Windows)"; OK stores the chosen language's tag, "" for "(Windows)".
TEST(InitPrefs, TheLanguageListShowsWindowsThenEachLanguageAndOKStoresTheChosenTag) {
    std::vector<std::string> names{"(Windows)"};
    for (const Language* language : Languages()) names.emplace_back(language->name);
    const auto indexOf = [](std::string_view tag) {
        const std::span<const Language* const> all = Languages();
        for (size_t i = 0; i < all.size(); ++i)
            if (std::string_view(all[i]->tag) == tag) return static_cast<int>(i) + 1;
        return -1;
    };
    const struct {
        const char* stored;
        int chosen;
        const char* afterOK;
    } cases[] = {
        {"", 0, ""},
        {"xx", 0, ""},
        {"de-AT", indexOf("de"), "de"},  // read as German at start: shown and kept so
        {"zh-TW", 0, ""},
        {"en", indexOf("en"), "en"},
        {"de", indexOf("de"), "de"},
        {"DE", indexOf("de"), "de"},
        {"pt-BR", indexOf("pt-BR"), "pt-BR"},
        {"zh-CN", indexOf("zh-CN"), "zh-CN"},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeSearch search;
        MonitorSettings s = Settings();
        s.Language = c.stored;
        d.languageList.chosen = 3;  // from an earlier showing
        d.logic.InitPrefs(s, search);
        EXPECT_EQ(d.languageList.items, names) << c.stored;
        EXPECT_EQ(d.languageList.chosen, c.chosen) << c.stored;
        d.logic.StorePrefs(s);
        EXPECT_EQ(s.Language, c.afterOK) << c.stored;
    }
    Dialog d;
    FakeSearch search;
    MonitorSettings s = Settings();
    s.Language = "fr";
    d.logic.InitPrefs(s, search);
    d.languageList.chosen = 0;
    d.logic.StorePrefs(s);
    EXPECT_EQ(s.Language, "");
    d.languageList.chosen = indexOf("ja");
    d.logic.StorePrefs(s);
    EXPECT_EQ(s.Language, "ja");
}

// A language whose only translation is the list's first item.
std::string OnlyWindowsTranslated() {
    std::string texts;
    for (size_t i = 0; i < kTextCount; ++i)
        texts.append(kEnglish[i] == "(Windows)" ? "(Fenster)" : "").push_back('\0');
    return texts;
}

// Shown again in another language, the list's first item is that language's, the choice kept.
TEST(ShowLanguages, TheWindowsItemIsRetextedAndTheChoiceKept) {
    const std::string texts = OnlyWindowsTranslated();
    const Language test{"xx", "Test", texts.c_str(), {}, Script::Latin, 0, 0};
    Dialog d;
    FakeSearch search;
    MonitorSettings s = Settings();
    s.Language = "fr";
    d.logic.InitPrefs(s, search);
    const int chosen = d.languageList.chosen;
    UseLanguage(test);
    d.logic.ShowLanguages();
    UseLanguage(EnglishLanguage());
    ASSERT_FALSE(d.languageList.items.empty());
    EXPECT_EQ(d.languageList.items[0], "(Fenster)");
    EXPECT_EQ(d.languageList.items[1], "English");
    EXPECT_EQ(d.languageList.chosen, chosen);
}

// Shown again in another language, the note of a held key is that language's; no note stays none.
TEST(PrefsLogicRetext, TheHeldKeysNoteFollowsTheLanguageAndTheListIsRetexted) {
    std::string texts;
    for (size_t i = 0; i < kTextCount; ++i)
        texts
            .append(kEnglish[i] == std::string_view(kHotKeyTakenNote) ? "Belegt"
                    : kEnglish[i] == "(Windows)"                      ? "(Fenster)"
                                                                      : "")
            .push_back('\0');
    const Language test{"xx", "Test", texts.c_str(), {}, Script::Latin, 0, 0};
    for (const bool held : {true, false}) {
        Dialog d;
        FakeSearch search;
        d.logic.InitPrefs(Settings(), search);
        d.hotKeyField.value = 0x641;
        d.logic.HotKeyChosen([&](int32_t) { return held; });
        UseLanguage(test);
        d.logic.Retext();
        UseLanguage(EnglishLanguage());
        EXPECT_EQ(d.hotKeyNote.text, held ? "Belegt" : "") << held;
        ASSERT_FALSE(d.languageList.items.empty());
        EXPECT_EQ(d.languageList.items[0], "(Fenster)");
    }
}

// The field reports a key's going down and up alike: one question for each new value, none for
// the value the dialog was shown with.
TEST(HotKeyChosen, AsksOnceForEachNewKey) {
    Dialog d;
    FakeSearch search;
    MonitorSettings s = Settings();
    s.HotKey = 0x641;
    d.logic.InitPrefs(s, search);
    std::vector<int32_t> asked;
    const auto taken = [&](int32_t key) {
        asked.push_back(key);
        return true;
    };
    for (const int32_t value : {0x641, 0x24B, 0x24B, 0x641, 0x641}) {
        d.hotKeyField.value = value;
        d.logic.HotKeyChosen(taken);
    }
    EXPECT_EQ(asked, (std::vector<int32_t>{0x24B, 0x641}));
    EXPECT_EQ(d.hotKeyNote.text, kHotKeyTakenNote);
}

// "Start with Windows" is checked only when the entry names this program's own path: quotes
// stripped, letter case aside.
TEST(ShowStartup, ChecksTheBoxOnlyForAnEntryNamingThisProgram) {
    const struct {
        std::optional<std::string> value;
        bool checked;
    } cases[] = {
        {std::nullopt, false},
        {"\"C:\\Program Files\\Morvane\\morvane.exe\"", true},
        {"C:\\Program Files\\Morvane\\morvane.exe", true},
        {"\"c:\\PROGRAM FILES\\morvane\\Morvane.EXE\"", true},
        {"\"D:\\Old\\morvane.exe\"", false},  // a copy that was moved
        {"\"C:\\Program Files\\Morvane\\morvane.exe\" /min", false},
        {"\"C:\\Program Files\\Morvane\\morvane.exe", false},
        {"", false},
        {"\"\"", false},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeStartup startup;
        startup.value = c.value;
        d.checkStartup.checked = !c.checked;
        d.logic.ShowStartup(startup);
        EXPECT_EQ(d.checkStartup.checked, c.checked) << c.value.value_or("(none)");
        EXPECT_TRUE(startup.calls.empty());
    }
}

// Checked, OK writes the path in quotes unless it is there as such; unchecked, it removes an
// entry that is there.
TEST(StoreStartup, WritesThisProgramsQuotedPathOrRemovesTheEntry) {
    const std::string quoted = "\"C:\\Program Files\\Morvane\\morvane.exe\"";
    const struct {
        bool checked;
        std::optional<std::string> value;
        std::vector<std::string> calls;
        std::optional<std::string> after;
    } cases[] = {
        {true, std::nullopt, {"write " + quoted}, quoted},
        {true, quoted, {}, quoted},
        {true, "\"D:\\Old\\morvane.exe\"", {"write " + quoted}, quoted},
        {true, "c:\\program files\\morvane\\morvane.exe", {"write " + quoted}, quoted},
        {false, quoted, {"remove"}, std::nullopt},
        {false, "\"D:\\Old\\morvane.exe\"", {"remove"}, std::nullopt},
        {false, std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        Dialog d;
        FakeStartup startup;
        startup.value = c.value;
        d.checkStartup.checked = c.checked;
        d.logic.StoreStartup(startup);
        EXPECT_EQ(startup.calls, c.calls) << c.checked << c.value.value_or("(none)");
        EXPECT_EQ(startup.value, c.after) << c.checked << c.value.value_or("(none)");
    }
}

TEST(StoreStartup, AnEntryThatCannotBeWrittenThrowsItsError) {
    for (const bool checked : {true, false}) {
        Dialog d;
        FakeStartup startup;
        startup.value = checked ? std::nullopt : std::optional<std::string>("\"x.exe\"");
        startup.failure = "Failed to set data for 'Morvane'. Access denied.";
        d.checkStartup.checked = checked;
        EXPECT_EQ(ErrorOf([&] { d.logic.StoreStartup(startup); }), startup.failure) << checked;
    }
}

// A form without one of the check boxes the settings need is a fault found when it is made.
TEST(PrefsLogic, ACheckBoxMissingFromTheFormFailsWhenTheLogicIsMade) {
    for (const char* missing :
         {"CheckAot", "CheckNoMove", "CheckFixPos", "CheckHideFullScreen", "CheckTrayLoad",
          "CheckClickThrough", "CheckWarn", "CheckStartup"}) {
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
                .EditWarnAt = d.editWarnAt,
                .OpacityBar = d.opacityBar,
                .OpacityValue = d.opacityValue,
                .HotKeyField = d.hotKeyField,
                .HotKeyNote = d.hotKeyNote,
                .LanguageList = d.languageList,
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

// A dialog ready for OK's second step. The delay field stays empty, which works because ApplyPrefs
// takes the delay from the settings. The folder is typed with capitals to show that it is stored
// as typed.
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
