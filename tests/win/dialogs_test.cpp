// The program's windows under Wine, built by the composition root on fake ports: the strip's keys,
// the preferences dialog and its folder chooser, the About box and the details window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/error.h"
#include "base/languages.h"
#include "base/texts.h"
#include "program/program.h"
#include "tests/fixtures/integer_texts.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/program_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/application.h"
#include "toolkit/file_system_win32.h"
#include "toolkit/form.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/window_class.h"

namespace morvane {
namespace {

// The program's forms are made by their Window<T> only.
static_assert(!std::is_constructible_v<TMorvane, MonitorPorts>);
static_assert(!std::is_constructible_v<TDPrefs, const MonitorSettings&>);
static_assert(!std::is_default_constructible_v<TFDetails>);
static_assert(!std::is_default_constructible_v<TDAbout>);

using test::ClassOf;
using test::ClientPixels;
using test::ClientSize;
using test::DrainQueue;
using test::ErrorsCaught;
using test::FakeFiles;
using test::FakeMemory;
using test::FakeSearch;
using test::FakeStore;
using test::Press;
using test::PumpUntil;
using test::QuitPosted;
using test::RunSoon;
using toolkit::Application;
using toolkit::ControlDesc;
using toolkit::ControlKind;
using toolkit::Form;
using toolkit::kModalCancel;
using toolkit::kModalOk;
using toolkit::kNoTab;

// ---- Fakes --------------------------------------------------------------------------------------

constexpr uint64_t kGB = 1024ull * 1024 * 1024;

// The program on fakes, its secondary windows built at once.
class WindowsTest : public test::ProgramTest {
protected:
    // The strip stays hidden unless `show`: under Wine without a window manager every window that
    // hides costs seconds.
    void Start(std::map<std::string, std::string> stored = {}, bool show = false) {
        ProgramTest::Start(std::move(stored));
        if (show) monitor->Show();
    }
    std::string Text(Form& form, const char* name) { return form.Get(name).Text(); }
    // The folder field's text with its ASCII letters folded: the letter case it shows is the
    // dialog logic's rule, checked in the unit suite; here, which folder reaches the field.
    std::string FolderField(Form& form) {
        std::string text = Text(form, "EditDir");
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }
    void SetText(Form& form, const char* name, const std::string& text) {
        form.Get(name).SetText(text);
    }
    void Click(Form& form, const char* name) {
        SendMessageW(form.Get(name).Handle(), BM_CLICK, 0, 0);
    }
    bool Checked(Form& form, const char* name) {
        return form.Get<toolkit::CheckBox>(name).Checked();
    }
};

// ---- The strip's keys ---------------------------------------------------------------------------

TEST_F(WindowsTest, TheActivatedStripGetsTheKeyboardFocus) {
    Start({}, true);
    const HWND strip = monitor->Handle();
    SetForegroundWindow(strip);
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    // What the system sends on activation; the default procedure gives the focus (Wine focuses an
    // activated window even without it, Windows does not).
    SendMessageW(strip, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), strip);
}

TEST_F(WindowsTest, ShortcutsAndCharacterKeysWorkOnTheSystemKeyRouteToo) {
    Start({{"Left", "100"}, {"Top", "300"}}, true);
    const HWND strip = monitor->Handle();
    SetForegroundWindow(strip);
    const int centre = GetSystemMetrics(SM_CXSCREEN) / 2 - 88;
    // Without the focus, keys reach the active window as system keys.
    struct KeyCase {
        const char* name;
        UINT message;
        WPARAM key;
        LPARAM lParam;
        bool ctrl;
        bool placed;  // the strip moves to the top centre
        bool details;
    } cases[] = {
        {"Alt+X is a system key", WM_SYSCHAR, 'x', 1 | (1 << 29), false, false, false},
        {"Ctrl+I as a system key", WM_SYSKEYDOWN, 'I', 1, true, false, true},
        {"a character as a system key", WM_SYSCHAR, 'x', 1, false, true, false},
        {"a character", WM_CHAR, 'y', 1, false, true, false},
    };
    for (const KeyCase& c : cases) {
        monitor->toolkit::Form::MoveTo(100, 300);
        monitor->DetailsClosed();  // the details window counts as closed
        BYTE keys[256] = {};
        if (c.ctrl) keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        MSG msg{strip, c.message, c.key, c.lParam};
        Application::ProcessMessage(msg);
        BYTE none[256] = {};
        SetKeyboardState(none);
        EXPECT_EQ(monitor->Left() == centre && monitor->Top() == 0, c.placed) << c.name;
        EXPECT_EQ(monitor->State().DetailsVisible, c.details) << c.name;
    }
    details->Hide();
    SetForegroundWindow(strip);
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG quit{strip, WM_SYSKEYDOWN, 'Q', 1};
    Application::ProcessMessage(quit);
    BYTE none[256] = {};
    SetKeyboardState(none);
    EXPECT_TRUE(QuitPosted()) << "Ctrl+Q as a system key";
    EXPECT_EQ(store.writes.size(), test::kWrittenNames.size());
}

// ---- The preferences dialog ---------------------------------------------------------------------

std::vector<std::string> TabWalk(Form& form, int presses, bool backwards = false) {
    std::vector<std::string> names;
    for (int i = 0; i < presses; ++i) {
        Press(VK_TAB, backwards);
        toolkit::Control* focused = form.FocusedControl();
        names.push_back(focused ? focused->Name() : "(none)");
    }
    return names;
}

TEST_F(WindowsTest, PrefsTabFollowsTheTabOrderOfEachParent) {
    Start({{"FixPos", "1"}, {"BarPos", "2"}});
    prefs->Show();
    ASSERT_EQ(prefs->FocusedControl(), &prefs->Get("SchemeList")) << "the first tab stop";
    // GroupBox1, GroupBox2, (GroupBox3 hidden), GroupBox4 with the checked radio button of Panel1,
    // then OK, Cancel, Apply, and the other options (the warning's level greyed while it is off).
    const std::vector<std::string> forward = {"EditDir",
                                              "Button2",
                                              "EditDelay",
                                              "TrackBar1",
                                              "CheckNoMove",
                                              "RadioRight",
                                              "CheckAot",
                                              "CheckFixPos",
                                              "Button1",
                                              "Button3",
                                              "Button4",
                                              "CheckStartup",
                                              "CheckHideFullScreen",
                                              "CheckWarn",
                                              "CheckTrayLoad",
                                              "TrackBarOpacity",
                                              "CheckClickThrough",
                                              "HotKeyField",
                                              "LanguageList",
                                              "SchemeList"};
    EXPECT_EQ(TabWalk(*prefs, 20), forward);
    const std::vector<std::string> backward = {"LanguageList",
                                               "HotKeyField",
                                               "CheckClickThrough",
                                               "TrackBarOpacity",
                                               "CheckTrayLoad",
                                               "CheckWarn",
                                               "CheckHideFullScreen",
                                               "CheckStartup",
                                               "Button4",
                                               "Button3",
                                               "Button1",
                                               "CheckFixPos",
                                               "CheckAot",
                                               "RadioRight"};
    EXPECT_EQ(TabWalk(*prefs, 14, true), backward);

    // Arrows move within the radio group in its tab order (top, left, right, bottom) and check.
    Press(VK_DOWN);
    EXPECT_EQ(prefs->FocusedControl(), &prefs->Get("RadioBottom"));
    EXPECT_TRUE(Checked(*prefs, "RadioBottom"));
    EXPECT_FALSE(Checked(*prefs, "RadioRight"));
    Press(VK_RIGHT);
    EXPECT_EQ(prefs->FocusedControl(), &prefs->Get("RadioTop"));
    Press(VK_UP);
    Press(VK_LEFT);
    EXPECT_EQ(prefs->FocusedControl(), &prefs->Get("RadioRight"));
    EXPECT_TRUE(Checked(*prefs, "RadioRight"));

    // Unticking "Fix position on :" greys the radio buttons: Tab passes them by.
    Click(*prefs, "CheckFixPos");
    prefs->FocusControl(prefs->Get("CheckNoMove"));
    EXPECT_EQ(TabWalk(*prefs, 1), std::vector<std::string>{"CheckAot"});

    // The folder chooser covers the timer and position options: Tab passes them by too.
    Click(*prefs, "Button2");
    ASSERT_TRUE(prefs->Get("GroupBox3").Visible());
    prefs->FocusControl(prefs->Get("Button2"));
    EXPECT_EQ(TabWalk(*prefs, 5),
              (std::vector<std::string>{"dirtree1", "Button5", "Button6", "Button1", "Button3"}));
}

// Windows reports a click from a radio button that gets the focus unchecked: Tab into the edges
// when none is checked (BarPos outside 1 to 4) must not choose one.
TEST_F(WindowsTest, PrefsTabIntoTheEdgesWithNoneCheckedChoosesNone) {
    Start({{"FixPos", "1"}, {"BarPos", "7"}});
    prefs->Show();
    TabWalk(*prefs, 6);
    toolkit::Control* focused = prefs->FocusedControl();
    ASSERT_NE(toolkit::ControlAs<toolkit::RadioButton>(focused), nullptr)
        << (focused ? focused->Name() : "(none)");
    for (const char* edge : {"RadioTop", "RadioLeft", "RadioRight", "RadioBottom"})
        EXPECT_FALSE(Checked(*prefs, edge)) << edge;
    // The arrow keys still choose.
    Press(VK_DOWN);
    EXPECT_EQ(Checked(*prefs, "RadioTop") + Checked(*prefs, "RadioLeft") +
                  Checked(*prefs, "RadioRight") + Checked(*prefs, "RadioBottom"),
              1);
}

TEST_F(WindowsTest, PrefsEnterAndEscMeanOnlyWhatTheirHandlersSay) {
    Start();
    std::vector<std::string> steps;
    RunSoon([&] {
        toolkit::Control& delay = prefs->Get("EditDelay");
        prefs->FocusControl(delay);
        Press(VK_ESCAPE);
        if (prefs->ModalResult() == 0) steps.push_back("Esc in EditDelay: still open");

        delay.SetText("100000");
        Press(VK_RETURN);
        if (prefs->ModalResult() == 0) steps.push_back("Enter in EditDelay: still open");
        steps.push_back("track bar " +
                        std::to_string(prefs->Get<toolkit::TrackBar>("TrackBar1").Position()) +
                        ", field " + delay.Text());
        delay.SetText("abc");
        Press(VK_RETURN);
        steps.push_back("track bar " +
                        std::to_string(prefs->Get<toolkit::TrackBar>("TrackBar1").Position()));

        prefs->FocusControl(prefs->Get("SchemeList"));
        Press(VK_RETURN);
        Press(VK_ESCAPE);
        if (prefs->ModalResult() == 0) steps.push_back("Enter and Esc in SchemeList: still open");

        SetFocus(prefs->Handle());  // no control focused: Esc on the dialog window itself
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(prefs->Edit(monitor->Settings()), std::nullopt);  // Cancel
    EXPECT_EQ(steps, (std::vector<std::string>{"Esc in EditDelay: still open",
                                               "Enter in EditDelay: still open",
                                               "track bar 65535, field 100000", "track bar 65535",
                                               "Enter and Esc in SchemeList: still open"}));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_EQ(monitor->Settings().TimerDelay, 1500);
}

// The delay text's two routes in the dialog: Enter in EditDelay moves the track bar (which clamps
// to 0..65535), OK stores the delay clamped to 1..65535. One text whose routes differ shows that
// each route reaches its own conversion; the unit suite's DelayText test has the whole table, and
// the texts that do not convert are shown on both routes by the tests above and below.
TEST_F(WindowsTest, PrefsTheDelayTextConvertsAlikeOnEnterAndOnOk) {
    Start();
    const fixtures::DelayTextCase c{"-5", 1, 0};
    MonitorSettings settings = monitor->Settings();
    settings.TimerDelay = 777;
    monitor->Apply(settings);
    int32_t position = -1;
    RunSoon([&] {
        toolkit::Control& delay = prefs->Get("EditDelay");
        prefs->FocusControl(delay);
        delay.SetText(c.text);
        Press(VK_RETURN);
        position = prefs->Get<toolkit::TrackBar>("TrackBar1").Position();
        Click(*prefs, "Button1");
        if (prefs->ModalResult() == 0) Click(*prefs, "Button3");  // an OK that stays open
    });
    monitor->EditPreferences();
    EXPECT_EQ(position, *c.position) << "Enter with \"" << c.text << '"';
    EXPECT_EQ(monitor->Settings().TimerDelay, *c.stored) << "OK with \"" << c.text << '"';
    EXPECT_TRUE(errors.messages.empty()) << ::testing::PrintToString(errors.messages);
}

TEST_F(WindowsTest, PrefsAnyKeyButTabInEditDirClosesTheFolderChooser) {
    Start();
    search.folders["C:\\skins\\*.*"] = {{"blue", kAttrDirectory}};
    prefs->Show();
    toolkit::Control& chooser = prefs->Get("GroupBox3");
    toolkit::Control& dir = prefs->Get("EditDir");
    const struct {
        const char* name;
        UINT key;
        UINT message;
        bool closes;
    } cases[] = {
        {"a letter", 'A', WM_KEYDOWN, true},   {"Esc", VK_ESCAPE, WM_KEYDOWN, true},
        {"Shift", VK_SHIFT, WM_KEYDOWN, true}, {"Alt", VK_MENU, WM_SYSKEYDOWN, true},
        {"Tab", VK_TAB, WM_KEYDOWN, false},    {"Enter", VK_RETURN, WM_KEYDOWN, true},
    };
    for (const auto& c : cases) {
        chooser.SetVisible(true);
        prefs->FocusControl(dir);
        dir.SetText("C:\\skins\\");
        Press(c.key, false, false, c.message);
        EXPECT_EQ(chooser.Visible(), !c.closes) << c.name;
    }
    // Enter listed the typed folder as it was typed.
    EXPECT_EQ(search.patterns.back(), "C:\\skins\\*.*");
    auto& list = prefs->Get<toolkit::ListBox>("SchemeList");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), "blue");
    // "..." toggles the chooser.
    Click(*prefs, "Button2");
    EXPECT_TRUE(chooser.Visible());
    Click(*prefs, "Button2");
    EXPECT_FALSE(chooser.Visible());
}

TEST_F(WindowsTest, PrefsOkStoresAndAppliesAndMovesTheStripAtOnce) {
    Start({{"Left", "300"}, {"Top", "200"}});
    RunSoon([&] {
        SetText(*prefs, "EditDelay", "700");
        SetText(*prefs, "EditDir", "C:\\typed\\");  // taken as it reads, without Enter
        Click(*prefs, "CheckFixPos");
        Click(*prefs, "RadioRight");
        Click(*prefs, "CheckAot");
        Click(*prefs, "Button1");
    });
    monitor->EditPreferences();
    EXPECT_EQ(monitor->Settings().Dir, "C:\\typed\\");
    EXPECT_EQ(monitor->Settings().TimerDelay, 700);
    EXPECT_EQ(monitor->Settings().FixPos, 1);
    EXPECT_EQ(monitor->Settings().BarPos, 2);
    EXPECT_EQ(monitor->Settings().Aot, 1);
    EXPECT_TRUE(monitor->StayOnTop());
    EXPECT_EQ(monitor->SampleTimer().Interval(), 700);
    EXPECT_EQ(monitor->Left(), GetSystemMetrics(SM_CXSCREEN) - 177);
    EXPECT_EQ(monitor->Top(), 200);
    EXPECT_FALSE(prefs->Visible());
    EXPECT_TRUE(errors.messages.empty());
}

// OK with a delay that does not convert behaves as Apply: the message, the dialog stays open with
// the user's entries, nothing after the conversion is stored or applied, and the delay field has
// the focus. (It used to close with OK and apply only the folder and the scheme.)
TEST_F(WindowsTest, PrefsOkWithABadDelayKeepsTheDialogOpenAndChangesNothing) {
    search.folders["C:\\typed\\*.*"] = {{"Blue", kAttrDirectory}};
    Start({{"Aot", "1"}});
    ASSERT_TRUE(monitor->StayOnTop());
    std::vector<std::string> steps;
    RunSoon([&] {
        SetText(*prefs, "EditDir", "C:\\typed\\");
        prefs->FocusControl(prefs->Get("EditDir"));
        Press(VK_RETURN);  // the typed folder's list
        auto& list = prefs->Get<toolkit::ListBox>("SchemeList");
        list.SetItemIndex(list.IndexOf("Blue"));
        Click(*prefs, "CheckAot");
        Click(*prefs, "CheckNoMove");
        SetText(*prefs, "EditDelay", "abc");
        prefs->FocusControl(prefs->Get("Button1"));
        Press(VK_RETURN);  // OK, from the keyboard
        if (prefs->Visible() && prefs->ModalResult() == 0) steps.push_back("still open");
        if (prefs->FocusedControl() == &prefs->Get("EditDelay")) steps.push_back("delay focused");
        if (Text(*prefs, "EditDelay") == "abc" && !Checked(*prefs, "CheckAot") &&
            Checked(*prefs, "CheckNoMove") && Text(*prefs, "EditDir") == "C:\\typed\\" &&
            list.ItemIndex() == list.IndexOf("Blue"))
            steps.push_back("entries kept");
        if (monitor->StayOnTop()) steps.push_back("strip still on top");
        Click(*prefs, "Button1");  // OK by the mouse alike
        if (prefs->ModalResult() == 0) steps.push_back("still open");
        Click(*prefs, "Button3");
    });
    EXPECT_EQ(prefs->Edit(monitor->Settings()), std::nullopt);  // Cancel
    EXPECT_EQ(steps, (std::vector<std::string>{"still open", "delay focused", "entries kept",
                                               "strip still on top", "still open"}));
    const std::string failure = "'abc' is not a valid integer value";
    EXPECT_EQ(errors.messages, (std::vector<std::string>{failure, failure}));
    EXPECT_EQ(monitor->Settings().Dir, "");
    EXPECT_EQ(monitor->Settings().Scheme, "<none>");
    EXPECT_EQ(monitor->Settings().TimerDelay, 1500);
    EXPECT_EQ(monitor->Settings().Aot, 1);
    EXPECT_EQ(monitor->Settings().NoMove, 0);
    EXPECT_EQ(monitor->SampleTimer().Interval(), 1500);
}

// ---- The other options --------------------------------------------------------------------------

// A key pressed in the focused control with Ctrl or Alt, as the keyboard sends it: the modifier
// down, the key down and up, the modifier up.
void PressWith(UINT key, UINT modifier) {
    BYTE keys[256] = {};
    keys[modifier] = 0x80;
    SetKeyboardState(keys);
    const bool alt = modifier == VK_MENU;
    const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = alt ? WM_SYSKEYUP : WM_KEYUP;
    const LPARAM altBit = alt ? (1 << 29) : 0;
    const LPARAM released = static_cast<LPARAM>(0xC0000000u);
    const struct {
        UINT message;
        UINT key;
        LPARAM lParam;
    } steps[] = {
        {down, modifier, 1 | altBit},
        {down, key, 1 | altBit},
        {up, key, 1 | altBit | released},
    };
    for (const auto& step : steps) {
        MSG msg{GetFocus(), step.message, step.key, step.lParam};
        Application::ProcessMessage(msg);
    }
    BYTE none[256] = {};
    SetKeyboardState(none);
    MSG last{GetFocus(), WM_KEYUP, modifier, 1 | released};
    Application::ProcessMessage(last);
}

// Each new control shows its stored value; OK stores what the user made of them into the
// monitor's settings.
TEST_F(WindowsTest, PrefsShowsTheOtherOptionsAndOkStoresThem) {
    Start({{"HideFullScreen", "0"},
           {"WarnAt", "85"},
           {"TrayLoad", "1"},
           {"Opacity", "40"},
           {"ClickThrough", "0"},
           {"HotKey", "1601"}});
    std::vector<int32_t> asked;
    prefs->HotKeyTaken = [&](int32_t key) {
        asked.push_back(key);
        return true;
    };
    std::vector<std::string> shown;
    RunSoon([&] {
        const auto& opacity = prefs->Get<toolkit::TrackBar>("TrackBarOpacity");
        const auto& hotKey = prefs->Get<toolkit::HotKey>("HotKeyField");
        shown = {Checked(*prefs, "CheckHideFullScreen") ? "hide" : "no hide",
                 Checked(*prefs, "CheckWarn") ? "warn" : "no warn",
                 Text(*prefs, "EditWarnAt"),
                 prefs->Get("EditWarnAt").Enabled() ? "level enabled" : "level greyed",
                 Checked(*prefs, "CheckTrayLoad") ? "tray load" : "no tray load",
                 std::to_string(opacity.Position()),
                 Text(*prefs, "OpacityValue"),
                 Checked(*prefs, "CheckClickThrough") ? "click through" : "no click through",
                 std::to_string(hotKey.Value()),
                 Text(*prefs, "HotKeyNote")};
        Click(*prefs, "CheckHideFullScreen");
        Click(*prefs, "CheckWarn");
        shown.push_back(prefs->Get("EditWarnAt").Enabled() ? "level enabled" : "level greyed");
        Click(*prefs, "CheckWarn");
        SetText(*prefs, "EditWarnAt", "120");  // clamped to 99
        Click(*prefs, "CheckTrayLoad");
        Click(*prefs, "CheckClickThrough");
        prefs->FocusControl(prefs->Get("TrackBarOpacity"));
        Press(VK_RIGHT);
        shown.push_back(Text(*prefs, "OpacityValue"));
        prefs->FocusControl(prefs->Get("HotKeyField"));
        PressWith('K', VK_CONTROL);
        shown.push_back(Text(*prefs, "HotKeyNote"));
        Click(*prefs, "Button1");
    });
    monitor->EditPreferences();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"no hide", "warn", "85", "level enabled", "tray load", "40",
                                        "40 %", "no click through", "1601", "", "level greyed",
                                        "41 %", kHotKeyTakenNote}));
    const int32_t ctrlK = 'K' | (HOTKEYF_CONTROL << 8);
    EXPECT_EQ(asked, std::vector<int32_t>{ctrlK});
    const MonitorSettings& s = monitor->Settings();
    EXPECT_EQ(std::make_tuple(s.HideFullScreen, s.WarnAt, s.TrayLoad, s.Opacity, s.ClickThrough,
                              s.HotKey),
              std::make_tuple(1, 99, 0, 41, 1, ctrlK));
    EXPECT_TRUE(errors.messages.empty()) << ::testing::PrintToString(errors.messages);
}

// Cancel leaves the settings and the startup entry as they were; a level that does not convert
// keeps the dialog open with its field focused, and writes nothing.
TEST_F(WindowsTest, PrefsCancelAndABadLevelChangeNothing) {
    Start({{"WarnAt", "85"}});
    const MonitorSettings before = monitor->Settings();
    std::vector<std::string> steps;
    RunSoon([&] {
        Click(*prefs, "CheckStartup");
        Click(*prefs, "CheckHideFullScreen");
        SetText(*prefs, "EditWarnAt", "abc");
        Click(*prefs, "Button4");  // Apply
        if (prefs->FocusedControl() == &prefs->Get("EditWarnAt")) steps.push_back("level focused");
        Click(*prefs, "Button1");  // OK
        if (prefs->ModalResult() == 0) steps.push_back("still open");
        Click(*prefs, "Button3");
    });
    EXPECT_EQ(prefs->Edit(monitor->Settings()), std::nullopt);
    EXPECT_EQ(steps, (std::vector<std::string>{"level focused", "still open"}));
    const std::string failure = "'abc' is not a valid integer value";
    EXPECT_EQ(errors.messages, (std::vector<std::string>{failure, failure}));
    EXPECT_EQ(monitor->Settings().HideFullScreen, before.HideFullScreen);
    EXPECT_EQ(monitor->Settings().WarnAt, 85);
    EXPECT_EQ(startup.writes + startup.removals, 0);
}

// "Start with Windows" shows the entry and Apply and OK write it back: removed when unticked, the
// program's path in quotes when ticked.
TEST_F(WindowsTest, PrefsStartWithWindowsShowsAndWritesTheStartupEntry) {
    const std::string quoted = "\"" + startup.path + "\"";
    startup.value = quoted;
    Start();
    std::vector<std::string> steps;
    RunSoon([&] {
        if (Checked(*prefs, "CheckStartup")) steps.push_back("ticked");
        Click(*prefs, "CheckStartup");
        Click(*prefs, "Button4");
        steps.push_back(startup.value.value_or("(none)"));
        Click(*prefs, "CheckStartup");
        Click(*prefs, "Button1");
    });
    monitor->EditPreferences();
    steps.push_back(startup.value.value_or("(none)"));
    EXPECT_EQ(steps, (std::vector<std::string>{"ticked", "(none)", quoted}));
    // A copy that was moved left its own path: unticked, and ticking rewrites it.
    startup.value = "\"D:\\Old\\morvane.exe\"";
    RunSoon([&] {
        steps.push_back(Checked(*prefs, "CheckStartup") ? "ticked" : "unticked");
        Click(*prefs, "CheckStartup");
        Click(*prefs, "Button1");
    });
    monitor->EditPreferences();
    EXPECT_EQ(steps.back(), "unticked");
    EXPECT_EQ(startup.value, quoted);
    EXPECT_TRUE(errors.messages.empty()) << ::testing::PrintToString(errors.messages);
}

// An entry that cannot be written gives the error box, and the rest of OK goes on.
TEST_F(WindowsTest, PrefsAStartupEntryThatCannotBeWrittenIsShownAndOkGoesOn) {
    startup.failure =
        "Failed to create key Software\\Microsoft\\Windows\\CurrentVersion\\Run. "
        "Access denied.";
    Start();
    RunSoon([&] {
        Click(*prefs, "CheckStartup");
        SetText(*prefs, "EditDelay", "700");
        Click(*prefs, "Button1");
    });
    monitor->EditPreferences();
    EXPECT_EQ(errors.messages, std::vector<std::string>{startup.failure});
    EXPECT_EQ(startup.writes, 1);
    EXPECT_FALSE(prefs->Visible());
    EXPECT_EQ(monitor->Settings().TimerDelay, 700);
    EXPECT_EQ(monitor->SampleTimer().Interval(), 700);
}

// Each new control's access letter reaches it: a check box toggles, a label focuses its field.
// In the hot-key field, Alt and a letter are a key to choose, not an access letter.
TEST_F(WindowsTest, PrefsTheOtherOptionsAccessLettersReachTheirControls) {
    Start();
    std::vector<std::string> steps;
    RunSoon([&] {
        const auto alt = [&](char letter) {
            MSG msg{GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 | (1 << 29)};
            Application::ProcessMessage(msg);
            toolkit::Control* focused = prefs->FocusedControl();
            steps.push_back(std::string(1, letter) + " " + (focused ? focused->Name() : "(none)"));
        };
        prefs->FocusControl(prefs->Get("SchemeList"));
        for (const char letter : {'w', 'h', 'u', 'l', 'c', 'o', 'g', 'k'}) alt(letter);
        steps.push_back(Checked(*prefs, "CheckStartup") && Checked(*prefs, "CheckWarn") &&
                                !Checked(*prefs, "CheckHideFullScreen")
                            ? "toggled"
                            : "not toggled");
        PressWith('W', VK_MENU);
        steps.push_back(std::to_string(prefs->Get<toolkit::HotKey>("HotKeyField").Value()));
        MSG character{GetFocus(), WM_SYSCHAR, 'w', 1 | (1 << 29)};
        Application::ProcessMessage(character);
        toolkit::Control* focused = prefs->FocusedControl();
        steps.push_back(focused ? focused->Name() : "(none)");
        Click(*prefs, "Button3");
    });
    monitor->EditPreferences();
    const int32_t altW = 'W' | (HOTKEYF_ALT << 8);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"w CheckStartup", "h CheckHideFullScreen", "u CheckWarn",
                                        "l CheckTrayLoad", "c CheckClickThrough",
                                        "o TrackBarOpacity", "g LanguageList", "k HotKeyField",
                                        "toggled", std::to_string(altW), "HotKeyField"}));
}

// The dialog is made at start and filled at each showing: each showing, the first among them,
// lists the schemes folder once.
TEST_F(WindowsTest, PrefsEachShowingListsTheSchemesFolderOnce) {
    Start({{"Dir", "C:\\S\\"}});
    std::vector<size_t> listings;
    for (int showing = 0; showing < 2; ++showing) {
        RunSoon([&] {
            listings.push_back(search.patterns.size());
            Click(*prefs, "Button3");
        });
        monitor->EditPreferences();
    }
    EXPECT_EQ(listings, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(search.patterns, (std::vector<std::string>(2, "C:\\S\\*.*")));
}

TEST_F(WindowsTest, PrefsListIsSortedByTheControlAndADoubleClickLoadsTheScheme) {
    search.folders["C:\\S\\*.*"] = {{".", kAttrDirectory},    {"..", kAttrDirectory},
                                    {"beta", kAttrDirectory}, {"Alpha", kAttrDirectory},
                                    {"notes.txt", 0},         {"Hidden", kAttrDirectory | 2}};
    Start({{"Dir", "C:\\S\\"}, {"Scheme", "beta"}});
    prefs->Show();
    // Dir as stored lists the folder, and the field shows it.
    EXPECT_EQ(search.patterns.back(), "C:\\S\\*.*");
    EXPECT_EQ(FolderField(*prefs), "c:\\s\\");
    auto& list = prefs->Get<toolkit::ListBox>("SchemeList");
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
    EXPECT_EQ(items, (std::vector<std::string>{"<none>", "Alpha", "beta", "Hidden"}));
    ASSERT_EQ(list.ItemIndex(), 2);

    list.SetItemIndex(1);
    SendMessageW(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_EQ(monitor->Settings().Scheme, "Alpha");
    prefs->Hide();
}

// Enter in the folder field lists the typed folder; a double click in that list then loads its
// scheme from there: the typed folder becomes Dir at once, without OK. (Which scheme the double
// click takes is the test above's; the strip showing it, MonitorTest's.)
TEST_F(WindowsTest, PrefsADoubleClickAfterEnterInTheFolderFieldTakesTheListedFolder) {
    search.folders["C:\\typed\\*.*"] = {{"Blue", kAttrDirectory}};
    Start({{"Dir", "C:\\S\\"}});
    prefs->Show();
    SetText(*prefs, "EditDir", "C:\\typed\\");
    prefs->FocusControl(prefs->Get("EditDir"));
    Press(VK_RETURN);
    auto& list = prefs->Get<toolkit::ListBox>("SchemeList");
    ASSERT_EQ(list.IndexOf("Blue"), 1);
    EXPECT_EQ(monitor->Settings().Dir, "C:\\S\\") << "Enter alone changes no setting";
    list.SetItemIndex(1);
    SendMessageW(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_EQ(monitor->Settings().Dir, "C:\\typed\\");
    prefs->Hide();
}

// What the control table cannot say by itself: the window the form makes of it, what the toolkit
// makes of a control's settings, and how the controls lie among each other as made. Each control's
// place and size (the table's figures at the window's DPI), the list's whole rows and the font's
// face and height are the DPI tests' (tests/win/dpi_test.cpp, at 96 DPI in this suite too).
TEST_F(WindowsTest, PrefsWindowAsDesigned) {
    Start();
    const HWND window = prefs->Handle();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(GetWindow(window, GW_OWNER), monitor->Handle()) << "no taskbar button of its own";

    // A control's rectangle in its parent's client area, as made.
    const auto inParent = [](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const auto place = [&](const char* name) { return inParent(prefs->Get(name).Handle()); };
    // Every control lies inside its parent: none is cut off.
    for (const auto& control : prefs->Controls()) {
        const HWND handle = control->Handle();
        if (!handle) continue;  // drawn by its parent, or the tree not made yet
        const RECT r = inParent(handle);
        const SIZE room = ClientSize(GetParent(handle));
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= room.cx && r.bottom <= room.cy)
            << control->Name();
    }

    // Label4: two lines, the second after a carriage return alone, sized to its text: below the
    // group boxes, ending before the OK button on its left.
    toolkit::Control& label4 = prefs->Get("Label4");
    EXPECT_EQ(label4.Text(), "Morvane 2.0    (c) 2001-2026\rVelquist");
    HDC dc = GetDC(label4.Handle());
    SelectObject(dc, toolkit::SharedFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(label4.Handle(), dc);
    EXPECT_EQ(ClientSize(label4.Handle()).cy, 2 * metrics.tmHeight);
    const RECT label = place("Label4"), ok = place("Button1");
    EXPECT_LT(label.right, ok.left);
    EXPECT_GE(label.top, place("GroupBox1").bottom);
    EXPECT_GE(label.top, place("GroupBox4").bottom);
    // OK, Cancel and Apply in one row, left to right.
    const RECT cancel = place("Button3"), apply = place("Button4");
    EXPECT_EQ(cancel.top, ok.top);
    EXPECT_EQ(apply.top, ok.top);
    EXPECT_LT(ok.right, cancel.left);
    EXPECT_LT(cancel.right, apply.left);

    // The scheme list sorts its items, 13 pixels a row; the delay's track bar runs over 0..65535,
    // a step of 1 by the arrow keys and of 5000 by the page keys, a tick every 5461.
    const toolkit::Control& schemeList = prefs->Get("SchemeList");
    EXPECT_TRUE(GetWindowLongW(schemeList.Handle(), GWL_STYLE) & LBS_SORT);
    EXPECT_EQ(SendMessageW(schemeList.Handle(), LB_GETITEMHEIGHT, 0, 0), 13);
    const toolkit::Control& trackBar = prefs->Get("TrackBar1");
    const HWND track = trackBar.Handle();
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 65535);
    EXPECT_EQ(SendMessageW(track, TBM_GETLINESIZE, 0, 0), 1);
    EXPECT_EQ(SendMessageW(track, TBM_GETPAGESIZE, 0, 0), 5000);
    EXPECT_TRUE(GetWindowLongW(track, GWL_STYLE) & TBS_AUTOTICKS);
    EXPECT_EQ(SendMessageW(track, TBM_GETTIC, 0, 0), 5461);
    EXPECT_EQ(SendMessageW(track, TBM_GETTIC, 1, 0), 2 * 5461);
    ASSERT_TRUE(trackBar.Desc().settings.sizingCursor);
    SendMessageW(track, WM_SETCURSOR, reinterpret_cast<WPARAM>(track), MAKELPARAM(HTCLIENT, 0));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));

    // One font for the whole program, the same object in every control.
    EXPECT_EQ(SendMessageW(schemeList.Handle(), WM_GETFONT, 0, 0),
              SendMessageW(prefs->Get("Button1").Handle(), WM_GETFONT, 0, 0));

    // A later sibling lies above an earlier one: CheckFixPos above Panel1, and the folder chooser
    // GroupBox3 above GroupBox2 and GroupBox4, which together it covers exactly.
    const auto above = [&](const char* upper, const char* lower) {
        const HWND top = prefs->Get(upper).Handle();
        for (HWND w = GetWindow(prefs->Get(lower).Handle(), GW_HWNDPREV); w;
             w = GetWindow(w, GW_HWNDPREV))
            if (w == top) return true;
        return false;
    };
    EXPECT_TRUE(above("CheckFixPos", "Panel1"));
    EXPECT_TRUE(above("GroupBox3", "GroupBox2"));
    EXPECT_TRUE(above("GroupBox3", "GroupBox4"));
    RECT covered{};
    const RECT timer = place("GroupBox2"), position = place("GroupBox4");
    UnionRect(&covered, &timer, &position);
    const RECT chooser = place("GroupBox3");
    EXPECT_TRUE(EqualRect(&chooser, &covered));
}

// The pixels of a window's client area as it draws them on the screen, row by row, 0xBBGGRR.
std::vector<COLORREF> Shown(HWND window) {
    UpdateWindow(window);
    const SIZE size = ClientSize(window);
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

// The edge picker's shapes are drawn in the colour of button text, and follow its change.
TEST_F(WindowsTest, PrefsEdgeShapesAreDrawnInTheButtonTextColour) {
    Start();
    prefs->Show();
    const HWND panel = prefs->Get("Panel1").Handle();
    const int width = ClientSize(panel).cx;
    // Shape1's left line (x 15 and 16, two pixels wide), and the dotted line on x 39 (Shape2's
    // right edge, Shape3's left) from below Shape1's top line to above the dotted cross at y 33:
    // there only Shape2 draws, some of its dots in `colour`.
    const auto expectDrawnIn = [&](COLORREF colour, const char* when) {
        const std::vector<COLORREF> pixels = Shown(panel);
        EXPECT_EQ(pixels[30 * width + 15], colour) << "Shape1's left line, " << when;
        int dots = 0;
        for (int y = 16; y <= 31; ++y) dots += pixels[y * width + 39] == colour;
        EXPECT_GT(dots, 0) << "Shape2's dotted right edge, " << when;
    };
    expectDrawnIn(GetSysColor(COLOR_BTNTEXT), "as shown");
    {
        const test::SysColoursChanged colours({{COLOR_BTNTEXT, RGB(0, 128, 0)}});
        PumpUntil([] { return false; }, 100);
        expectDrawnIn(RGB(0, 128, 0), "the colour changed");
    }
    PumpUntil([] { return false; }, 100);
    expectDrawnIn(GetSysColor(COLOR_BTNTEXT), "the colour back");
}

// The window procedure under test, and one above it that answers that the focus is hidden.
WNDPROC g_radioProc = nullptr;
LRESULT CALLBACK FocusHidden(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYUISTATE) return UISF_HIDEFOCUS;
    return CallWindowProcW(g_radioProc, window, message, wParam, lParam);
}

// A focused radio button without a caption draws a focus cue around itself, unless the window's
// state hides the focus (as after a mouse click).
TEST_F(WindowsTest, PrefsTheFocusedEdgeRadioButtonShowsItsFocus) {
    Start({{"FixPos", "1"}, {"BarPos", "2"}});
    prefs->Show();
    toolkit::Control& radio = prefs->Get("RadioTop");
    const HWND window = radio.Handle();
    const HWND left = prefs->Get("RadioLeft").Handle();
    const std::vector<COLORREF> plain = Shown(window), plainLeft = Shown(left);
    SendMessageW(prefs->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    prefs->FocusControl(radio);
    ASSERT_EQ(GetFocus(), window);
    ASSERT_FALSE(SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    PumpUntil([] { return false; }, 50);
    const std::vector<COLORREF> focused = Shown(window);
    const SIZE size = ClientSize(window);
    // The pixels changed from `before` on the border, and within it.
    const auto changes = [&](const std::vector<COLORREF>& now,
                             const std::vector<COLORREF>& before) {
        std::pair<int, int> counts;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const bool border = x == 0 || y == 0 || x == size.cx - 1 || y == size.cy - 1;
                const size_t i = static_cast<size_t>(y * size.cx + x);
                (border ? counts.first : counts.second) += now[i] != before[i];
            }
        return counts;
    };
    const auto [cue, inside] = changes(focused, plain);
    EXPECT_GT(cue, size.cx) << "a dotted frame around the button";
    EXPECT_EQ(inside, 0);
    // Partly painted again, as a window that covered its left half uncovers it: the cue stays.
    const RECT leftHalf{0, 0, size.cx / 2, size.cy};
    InvalidateRect(window, &leftHalf, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(Shown(window), focused) << "painted again";

    // Wine keeps the focus shown whatever WM_CHANGEUISTATE says: the button is told it is hidden
    // as Windows tells it after a click.
    g_radioProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FocusHidden)));
    SendMessageW(window, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    PumpUntil([] { return false; }, 50);
    const std::vector<COLORREF> hidden = Shown(window);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_radioProc));
    EXPECT_EQ(hidden, plain) << "the focus hidden";
    SendMessageW(window, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Shown(window), focused);
    prefs->FocusControl(prefs->Get("RadioLeft"));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Shown(window), plain) << "the focus gone";
    EXPECT_NE(Shown(left), plainLeft) << "and on the next one";

    // Checked while it has the focus, as the arrow keys do: the cue stays around the new look.
    auto& top = *toolkit::ControlAs<toolkit::RadioButton>(&radio);
    top.SetChecked(true);
    PumpUntil([] { return false; }, 50);
    const std::vector<COLORREF> plainChecked = Shown(window);
    toolkit::ControlAs<toolkit::RadioButton>(&prefs->Get("RadioRight"))->SetChecked(true);
    prefs->FocusControl(radio);
    PumpUntil([] { return false; }, 50);
    top.SetChecked(true);
    PumpUntil([] { return false; }, 50);
    const auto [checkedCue, checkedInside] = changes(Shown(window), plainChecked);
    EXPECT_GT(checkedCue, size.cx) << "the frame around the checked button";
    EXPECT_EQ(checkedInside, 0);
}

// While the folder chooser is open, the groups it covers are hidden under it with their controls,
// out of a screen reader's reach: the screen shows what it showed with them beneath the chooser,
// and they are back once it closes. (Tab passes them by either way: PrefsTabFollows...)
TEST_F(WindowsTest, PrefsTheOpenChooserHidesTheGroupsItCovers) {
    Start();
    prefs->Show();
    const char* const groups[] = {"GroupBox2", "GroupBox4"};
    const char* const controls[] = {"EditDelay", "TrackBar1", "CheckNoMove",
                                    "RadioTop",  "CheckAot",  "CheckFixPos"};
    const auto expectShown = [&](bool shown, const char* when) {
        for (const char* name : groups)
            EXPECT_EQ(prefs->Get(name).Visible(), shown) << name << when;
        for (const char* name : controls)
            EXPECT_EQ(prefs->Get(name).Visible(), shown) << name << when;  // its own flag
    };
    Click(*prefs, "Button2");
    ASSERT_TRUE(prefs->Get("GroupBox3").Visible());
    expectShown(false, ", the chooser open");
    const std::vector<uint32_t> hidden = ClientPixels(prefs->Handle());
    for (const char* name : groups) prefs->Get(name).SetVisible(true);
    EXPECT_EQ(ClientPixels(prefs->Handle()), hidden)
        << "the same screen with the groups beneath it";
    for (const char* name : groups) prefs->Get(name).SetVisible(false);
    Click(*prefs, "Button2");
    ASSERT_FALSE(prefs->Get("GroupBox3").Visible());
    expectShown(true, ", the chooser closed");
}

// With the chooser open, OK with a delay that does not convert closes the chooser, so that the
// delay field it covered is in sight with the focus.
TEST_F(WindowsTest, PrefsABadDelayWithTheChooserOpenShowsTheDelayField) {
    Start();
    std::vector<std::string> steps;
    RunSoon([&] {
        SetText(*prefs, "EditDelay", "abc");
        Click(*prefs, "Button2");
        Click(*prefs, "Button1");
        if (!prefs->Get("GroupBox3").Visible() && prefs->Get("GroupBox2").Visible())
            steps.push_back("the chooser closed");
        if (prefs->FocusedControl() == &prefs->Get("EditDelay")) steps.push_back("delay focused");
        Click(*prefs, "Button3");
    });
    EXPECT_EQ(prefs->Edit(monitor->Settings()), std::nullopt);
    EXPECT_EQ(steps, (std::vector<std::string>{"the chooser closed", "delay focused"}));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"'abc' is not a valid integer value"});
}

// The state of high contrast that the monitor's port gives.
bool g_highContrast = false;

// While high contrast is on, the strip shows the built-in scheme, whatever the choice: a note in
// the scheme options says so, over a list two rows shorter, for as long as it is on; with it off
// the dialog is as designed, and the chosen scheme stays the setting.
TEST_F(WindowsTest, PrefsSaysWhileHighContrastIsOnThatTheStripShowsTheBuiltInScheme) {
    search.folders["C:\\S\\*.*"] = {{"blue", kAttrDirectory}};
    g_highContrast = false;
    DrainQueue();
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.highContrast = [] { return g_highContrast; };
    store.values = {{"Dir", "C:\\S\\"}, {"Scheme", "blue"}};
    program = test::StartProgram(std::move(ports), search, machine, startup);
    monitor = &program->Monitor();
    prefs = &program->Prefs();
    toolkit::Control& note = prefs->Get("ContrastNote");
    const HWND list = prefs->Get("SchemeList").Handle();
    const struct {
        const char* what;
        bool on;
        int rows;
    } steps[] = {
        {"off", false, 11},
        {"switched on", true, 9},
        {"switched off", false, 11},
        {"on again", true, 9},
    };
    bool shownWithNote = false;
    for (const auto& step : steps) {
        g_highContrast = step.on;
        SendMessageW(monitor->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        EXPECT_EQ(note.Visible(), step.on) << step.what;
        EXPECT_EQ(ClientSize(list).cy, step.rows * 13) << step.what;
    }
    EXPECT_EQ(note.Text(), "High contrast is on: the strip\rshows the built-in scheme.");
    EXPECT_EQ(note.Parent(), &prefs->Get("GroupBox1"));
    // Shown while it is on, the dialog keeps the note; the scheme chosen is stored all the same.
    RunSoon([&] {
        if (note.Visible() && ClientSize(list).cy == 9 * 13) shownWithNote = true;
        Click(*prefs, "Button1");
    });
    monitor->EditPreferences();
    EXPECT_TRUE(shownWithNote) << "the note in the dialog shown";
    EXPECT_EQ(monitor->Settings().Scheme, "blue");
    g_highContrast = false;
    SendMessageW(monitor->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_FALSE(note.Visible());
    EXPECT_TRUE(errors.messages.empty()) << ::testing::PrintToString(errors.messages);
}

TEST_F(WindowsTest, PrefsCentredOnTheFirstShowingThenWhereTheUserLeftIt) {
    Start();
    RunSoon([&] { PostMessageW(prefs->Handle(), WM_CLOSE, 0, 0); });
    monitor->EditPreferences();
    EXPECT_EQ(prefs->Left(), (GetSystemMetrics(SM_CXSCREEN) - prefs->Width()) / 2);
    EXPECT_EQ(prefs->Top(), (GetSystemMetrics(SM_CYSCREEN) - prefs->Height()) / 2);
    prefs->MoveTo(20, 30);
    RunSoon([&] { PostMessageW(prefs->Handle(), WM_CLOSE, 0, 0); });
    monitor->EditPreferences();
    EXPECT_EQ(prefs->Left(), 20);
    EXPECT_EQ(prefs->Top(), 30);
}

// ---- The schemes folder chooser ----------------------------------------------------------------

// The chooser on the machine in memory, which also holds the schemes folders: its drives, and
// folders and a file under C:.
class ChooserTest : public WindowsTest {
protected:
    ChooserTest() {
        machine.AddFolder("C:\\Morvane Chooser\\Schemes\\Blue");
        machine.AddFolder("C:\\Morvane Chooser\\Schemes\\green");
        machine.AddFile("C:\\Morvane Chooser\\Schemes\\notes.txt");
        schemeFolders = &machine;
    }

    Tdirtree& Tree() { return prefs->FolderTree(); }
    toolkit::Control& Chooser() { return prefs->Get("GroupBox3"); }
    std::vector<std::string> ListItems() {
        auto& list = prefs->Get<toolkit::ListBox>("SchemeList");
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
        return items;
    }
    int ListSelection() { return prefs->Get<toolkit::ListBox>("SchemeList").ItemIndex(); }
    // The paths of the tree's roots, or of a node's children.
    std::vector<std::string> Paths(TreeNode parent = nullptr) {
        TreeView& view = Tree().Items();
        std::vector<std::string> paths;
        for (TreeNode n = parent ? view.FirstChild(parent) : view.FirstRoot(); n;
             n = view.NextSibling(n))
            paths.push_back(Tree().NodeData(n) ? Tree().NodeData(n)->Path : "(placeholder)");
        return paths;
    }
    TreeNode Root(const std::string& path) {
        TreeView& view = Tree().Items();
        for (TreeNode n = view.FirstRoot(); n; n = view.NextSibling(n))
            if (Tree().NodeData(n) && Tree().NodeData(n)->Path == path) return n;
        return nullptr;
    }
    static bool Has(const std::vector<std::string>& items, const std::string& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

TEST_F(ChooserTest, TheDotsButtonShowsTheTreeOfDrivesInsideTheChooser) {
    Start({{"Dir", "C:\\Morvane Chooser\\Schemes\\"}});
    prefs->Show();  // each showing fills the controls
    EXPECT_FALSE(Chooser().Visible()) << "hidden at creation";
    EXPECT_EQ(Chooser().Text(), " Schemes Folder ");
    toolkit::Control& tree = prefs->Get("dirtree1");
    EXPECT_EQ(tree.Handle(), nullptr) << "the tree's window is made when the chooser first opens";
    Click(*prefs, "Button2");
    EXPECT_TRUE(Chooser().Visible());
    ASSERT_NE(tree.Handle(), nullptr);
    EXPECT_EQ(ClassOf(tree.Handle()), std::wstring(WC_TREEVIEWW));
    EXPECT_EQ(GetParent(tree.Handle()), Chooser().Handle());
    const RECT place = tree.Bounds();
    EXPECT_EQ(place.left, 5);
    EXPECT_EQ(place.top, 17);
    EXPECT_EQ(place.right - place.left, 174);
    EXPECT_EQ(place.bottom - place.top, 161);
    for (const auto& [name, left, text] :
         {std::tuple{"Button5", 25, "OK"}, std::tuple{"Button6", 95, "Cancel"}}) {
        toolkit::Control& button = prefs->Get(name);
        EXPECT_EQ(button.Parent(), &Chooser()) << name;
        EXPECT_EQ(button.Text(), text) << name;
        const RECT r = button.Bounds();
        EXPECT_EQ(r.left, left) << name;
        EXPECT_EQ(r.top, 183) << name;
        EXPECT_EQ(r.right - r.left, 65) << name;
        EXPECT_EQ(r.bottom - r.top, 21) << name;
    }
    // The selection stays marked when the tree loses the focus; captions can be edited.
    EXPECT_TRUE(GetWindowLongW(tree.Handle(), GWL_STYLE) & TVS_SHOWSELALWAYS);
    EXPECT_EQ(Tree().DirType(), (tDirType{dtNormal, dtAll}));
    EXPECT_TRUE(Tree().AllowNetwork());
    EXPECT_TRUE(Tree().GoBelowRecycleBin());
    EXPECT_FALSE(Tree().FastLoad());

    // The machine's drives, and only those, read at the tree's creation; no folder preselected.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"A:\\", "C:\\", "D:\\", "N:\\"}));
    EXPECT_GT(machine.driveMaskReads, 0);
    EXPECT_EQ(Tree().Directory(), "?");

    // The tree view's own window colour, not the group box's face: the empty rows below the
    // drives, drawn into a memory picture.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 174, 161);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(tree.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(tree.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF background = GetPixel(dc, 160, 150);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(background, GetSysColor(COLOR_WINDOW));
    EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNFACE));

    // The user's keys open a drive: the tree view's notifications reach the tree through GroupBox3
    // and the dialog.
    const TreeNode c = Root("C:\\");
    ASSERT_NE(c, nullptr);
    Tree().Items().Select(c);
    EXPECT_EQ(Tree().Directory(), "C:\\");
    SendMessageW(tree.Handle(), WM_KEYDOWN, VK_ADD, 0);
    EXPECT_TRUE(Tree().Items().Expanded(c));
    EXPECT_TRUE(Has(Paths(c), "C:\\MORVANE CHOOSER\\")) << ::testing::PrintToString(Paths(c));

    // "..." again closes it, and nothing else changed.
    Click(*prefs, "Button2");
    EXPECT_FALSE(Chooser().Visible());
    EXPECT_EQ(FolderField(*prefs), "c:\\morvane chooser\\schemes\\");
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"<none>", "Blue", "green"}));
    EXPECT_EQ(monitor->Settings().Dir, "C:\\Morvane Chooser\\Schemes\\");
}

// A change of the tree's border re-creates its window: the form takes the new one in, with its
// font and its place in the tab order, and the new window's notifications reach the tree.
TEST_F(ChooserTest, ANewTreeWindowIsTakenInByTheForm) {
    Start();
    Click(*prefs, "Button2");
    toolkit::Control& tree = prefs->Get("dirtree1");
    const HWND before = tree.Handle();
    ASSERT_NE(before, nullptr);
    const LRESULT font = SendMessageW(prefs->Get("Button5").Handle(), WM_GETFONT, 0, 0);
    Tree().SetBorderStyle(TBorderStyle::bsNone);
    ASSERT_FALSE(IsWindow(before));
    const HWND after = tree.Handle();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(GetParent(after), Chooser().Handle());
    EXPECT_EQ(prefs->FromControlHandle(after), &tree);
    EXPECT_EQ(SendMessageW(after, WM_GETFONT, 0, 0), font);
    const std::vector<toolkit::Control*> stops = prefs->Keys().TabStops();
    const auto at = std::find(stops.begin(), stops.end(), &tree);
    ASSERT_NE(at, stops.end()) << "Tab reaches the tree";
    ASSERT_NE(at + 1, stops.end());
    EXPECT_EQ((*(at + 1))->Name(), "Button5");

    const TreeNode c = Root("C:\\");
    ASSERT_NE(c, nullptr);
    Tree().Items().Select(c);
    SendMessageW(after, WM_KEYDOWN, VK_ADD, 0);
    EXPECT_TRUE(Tree().Items().Expanded(c));
    EXPECT_TRUE(Has(Paths(c), "C:\\MORVANE CHOOSER\\")) << ::testing::PrintToString(Paths(c));
}

TEST_F(ChooserTest, OkPutsTheChosenFolderIntoEditDirAndListsItsSubfolders) {
    Start({{"Scheme", "green"}});
    const struct {
        const char* name;
        const char* typed;                // given to Directory
        const char* shown;                // EditDir afterwards, its letters folded
        std::vector<std::string> listed;  // some of the items of the list
        bool schemeSelected;
    } cases[] = {
        {"a folder with capitals",
         "C:\\Morvane Chooser\\Schemes",
         "c:\\morvane chooser\\schemes\\",
         {"<none>", "Blue", "green"},
         true},
        {"a drive root", "C:\\", "c:\\", {"<none>", "Morvane Chooser"}, false},
    };
    for (const auto& c : cases) {
        Click(*prefs, "Button2");
        ASSERT_TRUE(Chooser().Visible()) << c.name;
        Tree().SetDirectory(c.typed);
        Click(*prefs, "Button5");
        EXPECT_FALSE(Chooser().Visible()) << c.name;
        EXPECT_EQ(FolderField(*prefs), c.shown) << c.name;
        const std::vector<std::string> items = ListItems();
        ASSERT_FALSE(items.empty()) << c.name;
        EXPECT_EQ(items.front(), "<none>") << c.name;
        for (const std::string& item : c.listed)
            EXPECT_TRUE(Has(items, item)) << c.name << ": " << item;
        if (c.schemeSelected) {
            EXPECT_EQ(items, c.listed) << c.name << ": only the folder's subfolders";
            ASSERT_GE(ListSelection(), 0) << c.name;
            EXPECT_EQ(items[static_cast<size_t>(ListSelection())], "green") << c.name;
        } else {
            EXPECT_EQ(ListSelection(), -1) << c.name;
        }
        // The setting waits for the dialog's OK or Apply.
        EXPECT_EQ(monitor->Settings().Dir, "") << c.name;
    }
}

TEST_F(ChooserTest, CancelAndOkWithoutAFolderLeaveTheFieldAndTheListAsTheyWere) {
    Start({{"Dir", "C:\\Morvane Chooser\\Schemes\\"}});
    prefs->Show();
    const std::vector<std::string> before = {"<none>", "Blue", "green"};
    ASSERT_EQ(ListItems(), before);
    // No folder selected yet: OK leaves everything, and closes the chooser.
    Click(*prefs, "Button2");
    ASSERT_EQ(Tree().Directory(), "?");
    Click(*prefs, "Button5");
    EXPECT_FALSE(Chooser().Visible());
    EXPECT_EQ(FolderField(*prefs), "c:\\morvane chooser\\schemes\\");
    EXPECT_EQ(ListItems(), before);
    // A folder chosen, then Cancel: only the chooser closes; the tree keeps its choice.
    Click(*prefs, "Button2");
    Tree().SetDirectory("C:\\");
    Click(*prefs, "Button6");
    EXPECT_FALSE(Chooser().Visible());
    EXPECT_EQ(FolderField(*prefs), "c:\\morvane chooser\\schemes\\");
    EXPECT_EQ(ListItems(), before);
    EXPECT_EQ(Tree().Directory(), "C:\\");
    EXPECT_EQ(monitor->Settings().Dir, "C:\\Morvane Chooser\\Schemes\\");
}

// "..." pressed by the keyboard opens the chooser with its tree focused and, at the first opening,
// nothing selected in it; Enter in the tree is the chooser's OK, which hands the focus back to
// "...".
TEST_F(ChooserTest, TheOpenChoosersTreeHasTheFocusAndEnterThereIsTheChoosersOk) {
    Start({{"Scheme", "green"}});
    prefs->Show();
    toolkit::Control& dots = prefs->Get("Button2");
    prefs->FocusControl(dots);
    Press(VK_RETURN);
    ASSERT_TRUE(Chooser().Visible());
    toolkit::Control& tree = prefs->Get("dirtree1");
    EXPECT_EQ(GetFocus(), tree.Handle());
    EXPECT_EQ(Tree().Directory(), "?") << "the focus selects nothing";
    Press(VK_DOWN);
    EXPECT_EQ(Tree().Directory(), Paths().front()) << "the first key selects the first drive";
    Tree().SetDirectory("C:\\Morvane Chooser\\Schemes");
    // While a folder's name is edited in place, Enter ends the editing, in the tree's own edit box.
    const HWND edit = TreeView_EditLabel(tree.Handle(), TreeView_GetSelection(tree.Handle()));
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(GetFocus(), edit);
    Press(VK_RETURN);
    EXPECT_TRUE(Chooser().Visible()) << "Enter in the name's edit box";
    EXPECT_EQ(TreeView_GetEditControl(tree.Handle()), nullptr) << "the editing ended";
    prefs->FocusControl(tree);
    Press(VK_RETURN);
    EXPECT_FALSE(Chooser().Visible());
    EXPECT_EQ(FolderField(*prefs), "c:\\morvane chooser\\schemes\\");
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"<none>", "Blue", "green"}));
    EXPECT_EQ(prefs->FocusedControl(), &dots);
    EXPECT_EQ(monitor->Settings().Dir, "") << "the setting waits for the dialog's OK or Apply";

    // Opened again by the mouse, the tree has the focus and its choice; the keys move it.
    Click(*prefs, "Button2");
    EXPECT_EQ(GetFocus(), tree.Handle());
    EXPECT_EQ(Tree().Directory(), "C:\\MORVANE CHOOSER\\SCHEMES\\");
    Press(VK_HOME);
    EXPECT_EQ(Tree().Directory().substr(1), ":\\") << "the first drive";
    EXPECT_TRUE(errors.messages.empty()) << ::testing::PrintToString(errors.messages);
}

TEST_F(ChooserTest, TheTreeKeepsItsChoiceAcrossShowingsAndEachShowingHidesTheChooser) {
    Start();
    Click(*prefs, "Button2");
    Tree().SetDirectory("C:\\Morvane Chooser\\Schemes\\Blue");
    ASSERT_EQ(Tree().Directory(), "C:\\MORVANE CHOOSER\\SCHEMES\\BLUE\\");
    // Its rows, once drawn, get their buttons: nodes may be added, but none is made again.
    const TreeNode chosen = Tree().Items().Selected();
    std::vector<bool> chooserAtShowing;
    RunSoon([&] {
        chooserAtShowing.push_back(Chooser().Visible());
        Click(*prefs, "Button2");  // opened again: the tree shows what was chosen last
        chooserAtShowing.push_back(Chooser().Visible());
        Click(*prefs, "Button5");
        Click(*prefs, "Button3");  // the dialog's Cancel
    });
    EXPECT_EQ(prefs->Edit(monitor->Settings()), std::nullopt);  // Cancel
    EXPECT_EQ(chooserAtShowing, (std::vector<bool>{false, true}));
    EXPECT_EQ(Tree().Directory(), "C:\\MORVANE CHOOSER\\SCHEMES\\BLUE\\");
    EXPECT_EQ(Tree().Items().Selected(), chosen) << "not rebuilt";
    EXPECT_EQ(monitor->Settings().Dir, "") << "the dialog's Cancel keeps Dir";
    EXPECT_TRUE(errors.messages.empty()) << ::testing::PrintToString(errors.messages);
}

// ---- Quitting and the session's end while a window is modal -------------------------------------

TEST_F(WindowsTest, SessionEndWhileModalStoresTheSettings) {
    Start();
    RunSoon([&] {
        SendMessageW(monitor->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageW(monitor->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    });
    monitor->ShowAbout();
    EXPECT_FALSE(about->Visible());
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(store.writes.size(), test::kWrittenNames.size());
}

// ---- The About box ------------------------------------------------------------------------------

TEST_F(WindowsTest, AboutEndsOnlyByItsCloseBoxAndRefusesASecondShowing) {
    Start();
    std::vector<std::string> steps;
    RunSoon([&] {
        Press(VK_ESCAPE);  // in the address field, which has the focus
        Press(VK_RETURN);
        if (about->ModalResult() == 0) steps.push_back("Esc and Enter: still open");
        // About... again, from the tray menu: refused, and the box stays as it was.
        Application::Guard([&] { monitor->ShowAbout(); });
        if (about->Visible() && about->IsModal()) steps.push_back("About again: still open");
        PostMessageW(about->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // the system menu's Close
    });
    monitor->ShowAbout();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Esc and Enter: still open", "About again: still open"}));
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Cannot make a visible window modal"});
    EXPECT_FALSE(about->Visible());
}

// The box opens with the focus in the address field, its text selected to be copied; Tab keeps it
// there, and the field's own keys select and copy.
TEST_F(WindowsTest, AboutTheAddressFieldHasTheFocusToBeSelectedAndCopied) {
    Start();
    std::vector<std::string> steps;
    RunSoon([&] {
        toolkit::Control& edit = about->Get("Edit1");
        const auto selection = [&] {
            DWORD start = 0, end = 0;
            SendMessageW(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            return std::pair<DWORD, DWORD>{start, end};
        };
        const std::pair<DWORD, DWORD> all{0, static_cast<DWORD>(edit.Text().size())};
        if (about->FocusedControl() == &edit) steps.push_back("the field focused");
        if (selection() == all) steps.push_back("its text selected");
        SendMessageW(edit.Handle(), EM_SETSEL, 0, 0);
        Press(VK_TAB);
        if (about->FocusedControl() == &edit && selection() == all)
            steps.push_back("Tab: the field, its text selected");
        PostMessageW(about->Handle(), WM_CLOSE, 0, 0);
    });
    monitor->ShowAbout();
    EXPECT_EQ(steps, (std::vector<std::string>{"the field focused", "its text selected",
                                               "Tab: the field, its text selected"}));
}

TEST_F(WindowsTest, AboutBoxAsDesigned) {
    Start();
    const HWND window = about->Handle();
    EXPECT_EQ(ClientSize(window).cx, 250);
    EXPECT_EQ(ClientSize(window).cy, 142);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)),
              static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetClassLongPtrW(monitor->Handle(), GCLP_HBRBACKGROUND), 0u) << "the strip's";
    EXPECT_EQ(GetWindow(window, GW_OWNER), monitor->Handle());

    EXPECT_EQ(Text(*about, "Label1"), "Copyright (c) 2001-2026");
    EXPECT_EQ(Text(*about, "Label2"), "Velquist");
    toolkit::Control& edit = about->Get("Edit1");
    EXPECT_EQ(edit.Text(), "http://www.example.com/morvane/");
    EXPECT_FALSE(GetWindowLongW(edit.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "no border";
    EXPECT_FALSE(GetWindowLongW(edit.Handle(), GWL_STYLE) & ES_READONLY) << "editable";
    // The field is the box's one tab stop, so that the keyboard reaches the address.
    EXPECT_EQ(about->Keys().TabStops(), std::vector<toolkit::Control*>{&edit});
    EXPECT_TRUE(GetWindowLongW(edit.Handle(), GWL_STYLE) & WS_TABSTOP);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit.Handle(), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_TRUE(font.lfUnderline);
    // Grey labels, a silver field, both on black.
    const struct {
        const char* name;
        UINT message;
        COLORREF text;
    } colours[] = {{"Label1", WM_CTLCOLORSTATIC, RGB(0x80, 0x80, 0x80)},
                   {"Edit1", WM_CTLCOLOREDIT, RGB(0xC0, 0xC0, 0xC0)}};
    for (const auto& c : colours) {
        const HWND control = about->Get(c.name).Handle();
        HDC dc = GetDC(control);
        const LRESULT brush = SendMessageW(window, c.message, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(control));
        EXPECT_EQ(GetTextColor(dc), c.text) << c.name;
        EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0)) << c.name;
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), toolkit::SharedBrush(0)) << c.name;
        ReleaseDC(control, dc);
    }
    // The hint, on a tooltip owned by the box.
    HWND tooltip = nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == window && ClassOf(w) == TOOLTIPS_CLASSW) tooltip = w;
    ASSERT_NE(tooltip, nullptr);
    wchar_t hint[64] = {};
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = window;
    info.uId = reinterpret_cast<UINT_PTR>(edit.Handle());
    info.lpszText = hint;
    SendMessageW(tooltip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(hint, L"Copy me in the clipboard");
}

// Under a high-contrast theme the About box takes the system's window colours, for its face,
// its labels and its field; without it, its own black face.
TEST_F(WindowsTest, AboutBoxInHighContrastTakesTheWindowColours) {
    Start();
    const HWND window = about->Handle();
    SwitchContrast(true);
    // A window colour of its own, unlike the box's black and the bitmap's fill below.
    const COLORREF windowColour = RGB(200, 100, 50), fill = RGB(12, 34, 56);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 250, 142);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The box's face erased over the fill: what it paints at (5, 5).
    const auto face = [&] {
        const RECT all{0, 0, 250, 142};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EXPECT_EQ(GetPixel(dc, 5, 5), fill) << "filled";
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        return GetPixel(dc, 5, 5);
    };
    {
        const test::SysColoursChanged colours({{COLOR_WINDOW, windowColour}});
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), windowColour);
        for (const auto& [name, message] :
             {std::pair{"Label1", WM_CTLCOLORSTATIC}, std::pair{"Label2", WM_CTLCOLORSTATIC},
              std::pair{"Edit1", WM_CTLCOLOREDIT}}) {
            const HWND control = about->Get(name).Handle();
            HDC controlDc = GetDC(control);
            const LRESULT brush = SendMessageW(window, message, reinterpret_cast<WPARAM>(controlDc),
                                               reinterpret_cast<LPARAM>(control));
            EXPECT_EQ(GetTextColor(controlDc), GetSysColor(COLOR_WINDOWTEXT)) << name;
            EXPECT_EQ(GetBkColor(controlDc), windowColour) << name;
            EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW)) << name;
            ReleaseDC(control, controlDc);
        }
        EXPECT_EQ(face(), windowColour) << "the face";
    }
    SwitchContrast(false);
    EXPECT_EQ(face(), RGB(0, 0, 0)) << "black again";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// ---- The details window -------------------------------------------------------------------------

std::string Grouped(const std::string& digits) {
    const std::string separator = toolkit::ThousandsSeparator();
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

TEST_F(WindowsTest, ShowDetailsOpensUnderTheStripWithTheTextsOfTheLastSample) {
    Start({{"Left", "300"}, {"Top", "100"}});
    const int queries = memory.queries;
    monitor->ShowDetails();
    EXPECT_EQ(memory.queries, queries) << "no new sample";
    EXPECT_TRUE(details->Visible());
    EXPECT_TRUE(monitor->State().DetailsVisible);
    EXPECT_EQ(details->Left(), 300);
    EXPECT_EQ(details->Top(), 121);
    // 16 GB, 4 GB free: 76 % shown; 16,777,216 KB split 76 : 24.
    EXPECT_EQ(Text(*details, "Label4"), Grouped("16777216") + " Kb");
    EXPECT_EQ(Text(*details, "Label5"), "76% | " + Grouped("12750684") + " Kb");
    EXPECT_EQ(Text(*details, "Label6"), "24% | " + Grouped("4026532") + " Kb");

    // A sample that moves the bar rewrites them; one that does not leaves them.
    memory.status.AvailPhys = 8 * kGB;  // 51 %
    test::Tick(*monitor);
    EXPECT_EQ(Text(*details, "Label5"), "51% | " + Grouped("8556380") + " Kb");
    memory.status.AvailPhys = 8 * kGB + 1024 * 1024;  // the same width
    test::Tick(*monitor);
    EXPECT_EQ(Text(*details, "Label5"), "51% | " + Grouped("8556380") + " Kb");

    // The close box hides it and clears the flag; later samples leave the labels alone.
    SendMessageW(details->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(details->Visible());
    EXPECT_FALSE(monitor->State().DetailsVisible);
    memory.status.AvailPhys = 0;
    test::Tick(*monitor);
    EXPECT_EQ(Text(*details, "Label5"), "51% | " + Grouped("8556380") + " Kb");
    monitor->ShowDetails();
    EXPECT_EQ(Text(*details, "Label5"), "101% | " + Grouped("16944988") + " Kb");
}

TEST_F(WindowsTest, ShowDetailsGoesAboveAStripWithNoRoomBelowIt) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    Start({{"Left", std::to_string(width - 177)}, {"Top", std::to_string(height - 21)}});
    monitor->ShowDetails();
    const RECT area = toolkit::WorkAreaNear({width - 177, height - 21, width, height});
    EXPECT_EQ(details->Top(), height - 21 - details->Height());
    EXPECT_EQ(details->Left(), area.right - details->Width());
}

// The value texts of machines up to 13 kilobyte digits end inside the inner frame, as far from it
// as the captions begin on its left (5 pixels): the window keeps its designed 200 pixels when they
// fit there and otherwise grows to the right just enough, its two frames with it.
TEST_F(WindowsTest, DetailsTextsOfLargeMachinesFitInsideTheFrame) {
    Start({{"Left", "0"}, {"Top", "100"}});
    const uint64_t kTB = 1024 * kGB;
    for (const uint64_t total : {16 * kGB, 2 * kTB, 9999999999999ull * 1024, 16 * kGB}) {
        memory.status.TotalPhys = total;
        memory.status.AvailPhys = total / 2 + 12345;
        test::Tick(*monitor);
        monitor->ShowDetails();
        const std::string name = std::to_string(total / 1024) + " KB";
        ASSERT_EQ(Text(*details, "Label4"), Grouped(std::to_string(total / 1024)) + " Kb");
        int widest = 0;  // the texts as drawn in the window's font, from x = 100
        for (const char* label : {"Label4", "Label5", "Label6"}) {
            const std::wstring text = toolkit::Widen(Text(*details, label));
            HDC dc = GetDC(nullptr);
            const HGDIOBJ old = SelectObject(dc, toolkit::SharedFont());
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(nullptr, dc);
            widest = std::max(widest, static_cast<int>(size.cx));
            EXPECT_GE(details->Get(label).Bounds().right, 100 + size.cx) << name << label;
        }
        const int client = std::max(200, 100 + widest + 5 + 5);
        EXPECT_EQ(ClientSize(details->Handle()).cx, client) << name;
        EXPECT_EQ(ClientSize(details->Handle()).cy, 65) << name;
        const RECT inner = details->Get("Bevel2").Bounds(), outer = details->Get("Bevel1").Bounds();
        EXPECT_EQ(inner.right, client - 5) << name;
        EXPECT_EQ(outer.right, client - 1) << name;
        for (const char* label : {"Label4", "Label5", "Label6"})
            EXPECT_LE(details->Get(label).Bounds().right, inner.right - 5) << name << label;
    }
}

TEST_F(WindowsTest, DetailsWindowAsDesigned) {
    Start();
    const HWND window = details->Handle();
    EXPECT_EQ(ClientSize(window).cx, 200);
    EXPECT_EQ(ClientSize(window).cy, 65);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(Text(*details, "Label4"), "Label4") << "the placeholder until the first showing";
    const struct {
        const char* name;
        const char* text;
        LONG weight;
    } labels[] = {{"Label1", "Total Memory :", FW_BOLD},
                  {"Label2", "Load :", FW_BOLD},
                  {"Label3", "Free :", FW_BOLD},
                  {"Label4", "Label4", FW_NORMAL}};
    for (const auto& l : labels) {
        EXPECT_EQ(Text(*details, l.name), l.text);
        LOGFONTW font{};
        GetObjectW(
            reinterpret_cast<HFONT>(SendMessageW(details->Get(l.name).Handle(), WM_GETFONT, 0, 0)),
            sizeof font, &font);
        EXPECT_EQ(font.lfWeight, l.weight) << l.name;
    }
}

// ---- The language -------------------------------------------------------------------------------

// A window's title, as the system has it.
std::string TitleOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return toolkit::Narrow(text);
}

// The menu's items, as the system shows them.
std::vector<std::string> MenuTexts(const toolkit::PopupMenu& menu) {
    std::vector<std::string> texts;
    for (int i = 0, count = GetMenuItemCount(menu.Handle()); i < count; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu.Handle(), static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        texts.push_back(toolkit::Narrow(text));
    }
    return texts;
}

// What the user sees of the program's windows: each one's title and client size, each control's
// text and rectangle in its parent, the menu's items.
std::vector<std::string> SeenTexts(const std::vector<Form*>& forms,
                                   const toolkit::PopupMenu& menu) {
    std::vector<std::string> shown = MenuTexts(menu);
    for (Form* form : forms) {
        const SIZE client = ClientSize(form->Handle());
        shown.push_back(TitleOf(form->Handle()) + " " + std::to_string(client.cx) + "x" +
                        std::to_string(client.cy));
        for (const auto& control : form->Controls()) {
            const HWND window = control->Handle();
            if (!window) continue;
            RECT r{};
            GetWindowRect(window, &r);
            MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
            shown.push_back(control->Name() + " \"" + control->Text() + "\" " +
                            std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                            std::to_string(r.right - r.left) + "x" +
                            std::to_string(r.bottom - r.top));
        }
    }
    return shown;
}

// The menu's items in the language in use: each caption, and its shortcut after a tab.
std::vector<std::string> MenuInUse(const toolkit::PopupMenu& menu) {
    std::vector<std::string> texts;
    for (const toolkit::MenuItem& item : menu.Items()) {
        if (std::string_view(item.caption) == "-") {
            texts.emplace_back();
            continue;
        }
        std::string text(Translate(item.caption));
        if (item.shortcutKey)
            text += "\t" + Format("Ctrl+%s", {std::string_view(&item.shortcutKey, 1)});
        texts.push_back(text);
    }
    return texts;
}

// Each control whose table text is a text of the table shows it in the language in use.
std::vector<std::string> TableTextsMissed(const Form& form) {
    std::vector<std::string> missed;
    for (const auto& control : form.Controls()) {
        const char* text = control->Desc().text;
        if (control->Handle() && text && IsText(text) && control->Text() != Translate(text))
            missed.push_back(control->Name() + " \"" + control->Text() + "\"");
    }
    return missed;
}

// Below the hot-key row, last in the tab order: "Lan&guage :" and the list of languages,
// "(Windows)" first and then each language by its own name; the stored tag chosen.
TEST_F(WindowsTest, PrefsTheLanguageRowListsWindowsThenEachLanguage) {
    Start({{"Language", "fr"}});
    prefs->Show();
    const auto& list = prefs->Get<toolkit::ComboBox>("LanguageList");
    EXPECT_EQ(GetWindowLongW(list.Handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
    std::vector<std::string> expected{"(Windows)"};
    for (const Language* language : Languages()) expected.emplace_back(language->name);
    EXPECT_EQ(items, expected);
    ASSERT_GT(list.ItemIndex(), 0);
    EXPECT_EQ(list.Item(list.ItemIndex()), FindLanguage("fr")->name);

    // Its label, and the list beside it, a row below the hot key's; the group and the dialog
    // taller by that row.
    const auto place = [&](const char* name) { return prefs->Get(name).Bounds(); };
    const RECT label = place("Label8"), box = place("LanguageList"), group = place("GroupBox5");
    EXPECT_EQ(prefs->Get("Label8").Text(), Tr("Lan&guage :"));
    EXPECT_EQ(label.left, 10);
    EXPECT_EQ(label.top, 170);
    EXPECT_EQ(box.left, 88);
    EXPECT_EQ(box.top, 166);
    EXPECT_EQ(box.right - box.left, 120);
    EXPECT_EQ(box.bottom - box.top, 21);
    EXPECT_EQ(group.bottom - group.top, 193);
    EXPECT_EQ(ClientSize(prefs->Handle()).cy, toolkit::Scale(494, prefs->Dpi()));
    prefs->Hide();
}

// OK stores the chosen language's tag, "" for "(Windows)", and the strip takes it at once.
TEST_F(WindowsTest, PrefsOkStoresTheChosenLanguage) {
    for (const auto& [chosen, stored] : {std::pair{"Deutsch", "de"}, std::pair{"(Windows)", ""}}) {
        Start({{"Language", "ja"}});
        RunSoon([&, chosen = chosen] {
            auto& list = prefs->Get<toolkit::ComboBox>("LanguageList");
            for (int i = 0; i < list.Count(); ++i)
                if (list.Item(i) == chosen) list.SetItemIndex(i);
            Click(*prefs, "Button1");
        });
        monitor->EditPreferences();
        EXPECT_EQ(monitor->Settings().Language, stored) << chosen;
        EXPECT_EQ(LanguageInUse().tag, std::string(*stored ? stored : "en")) << chosen;
        monitor->Close();
        EXPECT_EQ(store.values["Language"], stored) << chosen;
    }
}

// A stored language is the one every window shows from the start.
TEST_F(WindowsTest, TheStoredLanguageIsShownFromTheStart) {
    Start({{"Language", "de"}});
    EXPECT_EQ(LanguageInUse().tag, std::string("de"));
    EXPECT_EQ(MenuTexts(monitor->Menu()), MenuInUse(monitor->Menu()));
    EXPECT_NE(MenuTexts(monitor->Menu())[0], "&About...\tCtrl+I");
    EXPECT_EQ(TitleOf(prefs->Handle()), Tr("Morvane Preferences..."));
    EXPECT_EQ(TableTextsMissed(*prefs), std::vector<std::string>{});
}

// Apply switches every window to the chosen language at once, the open dialog among them: the
// menu, the tray's tip, the dialog, the chooser, the details window and the About box; back to
// "(Windows)" (English here), each shows exactly what it showed before.
TEST_F(WindowsTest, PrefsApplyShowsTheChosenLanguageInEveryWindowAtOnce) {
    Start();
    monitor->ShowDetails();
    const std::vector<Form*> forms{prefs, details, about};
    std::vector<std::string> english, german, back, missed;
    std::string tip;
    const auto choose = [&](std::string_view name) {
        auto& list = prefs->Get<toolkit::ComboBox>("LanguageList");
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item(i) == name) list.SetItemIndex(i);
        Click(*prefs, "Button4");
    };
    RunSoon([&] {
        english = SeenTexts(forms, monitor->Menu());
        choose("Deutsch");
        german = SeenTexts(forms, monitor->Menu());
        EXPECT_TRUE(prefs->Visible()) << "Apply closed the dialog";
        EXPECT_EQ(LanguageInUse().tag, std::string("de"));
        EXPECT_EQ(MenuTexts(monitor->Menu()), MenuInUse(monitor->Menu()));
        for (Form* form : forms)
            for (const std::string& m : TableTextsMissed(*form)) missed.push_back(m);
        EXPECT_EQ(TitleOf(prefs->Handle()), Tr("Morvane Preferences..."));
        EXPECT_EQ(TitleOf(details->Handle()), Tr("Memory Details"));
        EXPECT_EQ(TitleOf(about->Handle()), Tr("About Morvane..."));
        const int load = monitor->State().LoadPercent;
        tip = Format("Morvane - %s% Load / %s% Free",
                     {std::to_string(load), std::to_string(100 - load)});
        EXPECT_EQ(monitor->Tray().Hint(), tip);
        EXPECT_EQ(Text(*details, "Label4"), Grouped("16777216") + std::string(Tr(" Kb")));
        choose("(Windows)");
        back = SeenTexts(forms, monitor->Menu());
        Click(*prefs, "Button3");
    });
    monitor->EditPreferences();
    EXPECT_EQ(missed, std::vector<std::string>{});
    EXPECT_NE(german, english);
    EXPECT_NE(tip.find("Auslastung"), std::string::npos) << tip;
    EXPECT_EQ(back, english);
    EXPECT_EQ(monitor->Tray().Hint(), "Morvane - 76% Load / 24% Free");
    EXPECT_EQ(LanguageInUse().tag, std::string("en"));
}

}  // namespace
}  // namespace morvane
