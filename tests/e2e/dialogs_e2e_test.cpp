// End-to-end tests of the preferences dialog, the details window and the About box: the real
// morvane.exe, driven with the mouse and the keyboard, its controls found where their layout puts
// them and read from outside.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/languages.h"
#include "base/texts.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/program_test.h"

using namespace e2e;

namespace {

// Places in the preferences dialog's client area, from its control table: a control's left and
// top within its parent, plus its parents'.
constexpr POINT kEditDelay{192 + 86 + 20, 51 + 16 + 10};            // GroupBox2, EditDelay
constexpr POINT kTrackBar{192 + 2 + 90, 51 + 50 + 11};              // GroupBox2, TrackBar1
constexpr POINT kCheckFixPos{192 + 10 + 8, 135 + 17 + 8};           // GroupBox4, CheckFixPos
constexpr POINT kCheckAot{192 + 10 + 8, 135 + 100 + 8};             // GroupBox4, CheckAot
constexpr POINT kRadioRight{192 + 96 + 66 + 6, 135 + 17 + 28 + 6};  // GroupBox4, Panel1
constexpr POINT kPanel1{192 + 96 + 6, 135 + 17 + 6};  // GroupBox4, Panel1, plus half a button
constexpr POINT kOk{170 + 32, 270 + 10}, kCancel{240 + 32, 270 + 10}, kApply{310 + 32, 270 + 10};
// GroupBox5, the other options, below the buttons.
constexpr POINT kCheckStartup{3 + 10 + 8, 297 + 17 + 8};
constexpr POINT kTrackBarOpacity{3 + 88 + 60, 297 + 97 + 11};
constexpr POINT kHotKeyField{3 + 88 + 60, 297 + 142 + 10};
constexpr POINT kLanguageList{3 + 88 + 60, 297 + 166 + 10};
// SchemeList in GroupBox1: item i at 13 pixels a row, below the list's 2-pixel edge.
POINT SchemeItem(int i) { return {3 + 5 + 30, 51 + 17 + 2 + 13 * i + 6}; }
// GroupBox1's folder field and "..."; the folder chooser GroupBox3 over GroupBox2 and GroupBox4:
// an empty corner of its tree, its OK and Cancel.
constexpr POINT kEditDir{3 + 6 + 40, 51 + 185 + 10}, kDots{3 + 158 + 10, 51 + 185 + 10};
constexpr POINT kTree{192 + 5 + 150, 51 + 17 + 150};
constexpr POINT kChooserOk{192 + 25 + 32, 51 + 183 + 10},
    kChooserCancel{192 + 95 + 32, 51 + 183 + 10};
// The details window's value labels and the About box's address field.
constexpr POINT kLabel4{100 + 2, 10 + 6}, kLabel5{100 + 2, 25 + 6}, kLabel6{100 + 2, 40 + 6};
constexpr POINT kEdit1{9 + 116, 120 + 7};

// The same folder, whatever the letter case: how the dialog spells a folder is its own rule
// (tests/unit/prefs_test.cpp); here only which folder it is counts.
bool same_folder(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

POINT on_screen(HWND form, POINT client) {
    ClientToScreen(form, &client);
    return client;
}

void click_on(HWND form, POINT client) {
    const POINT p = on_screen(form, client);
    click(p.x, p.y);
}

class Dialogs : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        let_wine_draw_frames();
    }

    Stored close_and_read() {
        EXPECT_TRUE(program_->close()) << "the program did not end after WM_CLOSE";
        Stored out;
        for (const auto& [name, v] : read_settings()) out[name] = v.text;
        return out;
    }
    // The visible window of class `cls` of the program, once it shows and is in front (a window
    // that is activated late would close a menu opened meanwhile).
    HWND wait_window(const std::wstring& cls) {
        HWND w = nullptr;
        wait_until([&] {
            return (w = find_window(cls, program_->pid())) != nullptr && GetForegroundWindow() == w;
        });
        return w ? w : find_window(cls, program_->pid());
    }
    ::testing::AssertionResult hides(HWND w) {
        if (wait_until([&] { return !IsWindowVisible(w); })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window stays open";
    }
    // Right click on the strip, then the menu's own keys.
    // The strip's menu, by a right click; repeated when a late activation (see open_tray_menu)
    // closed the menu at once.
    HWND open_menu(HWND strip) {
        const POINT p = centre_of(strip);
        HWND menu = nullptr;
        for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
            click(p.x, p.y, Button::right);
            wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }, 5s);
        }
        return menu;
    }
    // A right click on the tray icon. Under Wine a window shown just before may be activated
    // again by the X server's late focus event, which closes a menu opened meanwhile: then the
    // click is repeated.
    HWND open_tray_menu() {
        HWND menu = nullptr;
        for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
            // Found again at each try: an icon of a program that has just ended may still be
            // going, and the others move up once it has gone.
            std::vector<HWND> icons;
            if (!wait_until([&] { return !(icons = tray_icons()).empty(); })) return nullptr;
            const POINT p = centre_of(icons.back());
            click(p.x, p.y, Button::right);
            wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }, 5s);
        }
        return menu;
    }
    // Preferences... has no access letter: three steps down the menu.
    // The keys are typed again into a menu opened again when the first one closed before them.
    HWND open_prefs(HWND strip) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!open_menu(strip)) return nullptr;
            for (int i = 0; i < 3; ++i) tap(VK_DOWN);
            tap(VK_RETURN);
            const HWND dialog = wait_window(L"TDPrefs");
            if (dialog && IsWindowVisible(dialog)) {
                // Shown is not yet ready: until the dialog is active with its focus inside, an
                // activation still on its way gives the focus to a control, and a button that
                // loses the focus between a press and its release takes no click.
                if (!wait_until([&] {
                        const HWND focus = focus_of(dialog);
                        return GetForegroundWindow() == dialog && focus && IsChild(dialog, focus);
                    }))
                    ADD_FAILURE() << "the dialog is shown but never active with a focused control";
                return dialog;
            }
            if (find_menu(program_->pid())) tap(VK_ESCAPE);
        }
        return nullptr;
    }
    std::wstring dismiss_box() {
        HWND box = program_->wait_message_box();
        if (!box) {
            ADD_FAILURE() << "no message box";
            return {};
        }
        const MessageBoxInfo info = read_message_box(box);
        EXPECT_EQ(info.buttons, std::vector<std::wstring>{L"OK"});
        press_ok(box);
        EXPECT_TRUE(wait_until([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
        return info.text;
    }

    // The chooser's tree once it is shown; null when it stays hidden.
    HWND shown_tree(HWND dialog, Millis timeout = kWait) {
        HWND tree = nullptr;
        wait_until(
            [&] {
                tree = control_at(dialog, kTree.x, kTree.y);
                return class_name(tree) == WC_TREEVIEWW;
            },
            timeout);
        return class_name(tree) == WC_TREEVIEWW ? tree : nullptr;
    }
    // "..." clicked until the chooser's tree shows: under Wine a window activated late by the X
    // server may swallow a click that came just before.
    HWND open_chooser(HWND dialog) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            click_on(dialog, kDots);
            if (HWND tree = shown_tree(dialog, 10s)) return tree;
        }
        return nullptr;
    }
    ::testing::AssertionResult chooser_hides(HWND dialog) {
        if (wait_until(
                [&] { return class_name(control_at(dialog, kTree.x, kTree.y)) != WC_TREEVIEWW; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the folder chooser stays open";
    }
    // Waits until the tree's selected item is `want`; the failure names the one selected.
    ::testing::AssertionResult selected(HWND tree, const std::function<bool(HTREEITEM)>& want) {
        if (wait_until([&] { return want(tree_item(tree, TVGN_CARET)); }, 15s))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "selected: \"" << narrow(tree_item_text(tree, tree_item(tree, TVGN_CARET)))
               << "\"";
    }
    ::testing::AssertionResult selected(HWND tree, const std::wstring& caption) {
        return selected(tree,
                        [&](HTREEITEM item) { return tree_item_text(tree, item) == caption; });
    }
    // The folder of sample schemes: Sunset (with its bitmaps) and an empty Dawn.
    std::wstring scheme_folder() {
        const std::wstring dir = fresh_folder(L"Amber Chooser");
        CreateDirectoryW((dir + L"Dawn").c_str(), nullptr);
        CreateDirectoryW((dir + L"Sunset").c_str(), nullptr);
        write_bmp(dir + L"Sunset\\back.bmp", sunset_);
        write_bmp(dir + L"Sunset\\bar.bmp", Image(100, 13, 0x2000C0));
        return dir;
    }
    ::testing::AssertionResult strip_shows_sunset(HWND strip) {
        if (wait_until([&] {
                const Shot shot(window_rect(strip));
                return shot.at(5, 10) == sunset_.at(5, 10) && shot.at(170, 2) == sunset_.at(170, 2);
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the strip does not show the scheme Sunset";
    }

    Image sunset_ = [] {
        Image back(177, 21);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 177; ++x)
                back.at(x, y) = (Rgb(x) << 16) | Rgb(200 - 6 * y) << 8 | 0x30;
        return back;
    }();
};

TEST_F(Dialogs, PreferencesOkMovesTheStripAtOnceAndTheValuesAreStoredAtExit) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr) << "no preferences dialog" << describe_windows(program_->pid());
    EXPECT_EQ(window_text(dialog), L"Morvane Preferences...");
    const RECT r = window_rect(dialog);
    EXPECT_EQ(r.left, (kScreenW - (r.right - r.left)) / 2) << "centred at the first showing";
    EXPECT_EQ(r.top, (kScreenH - (r.bottom - r.top)) / 2);

    HWND delay = control_at(dialog, kEditDelay.x, kEditDelay.y);
    ASSERT_EQ(class_name(delay), L"Edit");
    EXPECT_EQ(control_text(delay), L"1500");
    replace_text(delay, L"700");
    HWND fix = control_at(dialog, kCheckFixPos.x, kCheckFixPos.y);
    EXPECT_EQ(window_text(fix), L"Fix position on :");
    click_on(dialog, kCheckFixPos);
    ASSERT_TRUE(wait_until([&] { return checked(fix); }));
    HWND right = control_at(dialog, kRadioRight.x, kRadioRight.y);
    ASSERT_EQ(class_name(right), L"Button");
    EXPECT_TRUE(IsWindowEnabled(right)) << "the edges are enabled with \"Fix position on :\"";
    click_on(dialog, kRadioRight);
    ASSERT_TRUE(wait_until([&] { return checked(right); }));
    EXPECT_EQ(window_text(control_at(dialog, kOk.x, kOk.y)), L"OK");
    click_on(dialog, kOk);

    EXPECT_TRUE(hides(dialog));
    EXPECT_TRUE(strip_at(strip, kScreenW - kStripW, 200)) << "flush with the right edge at once";
    EXPECT_EQ(close_and_read(), with(kDefaults, {{L"Left", std::to_wstring(kScreenW - kStripW)},
                                                 {L"Top", L"200"},
                                                 {L"TimerDelay", L"700"},
                                                 {L"FixPos", L"1"},
                                                 {L"BarPos", L"2"}}));
}

// "Start with Windows" is the value Morvane of the user's Run key: a copy that was moved left its
// own path there, so the box shows unticked; ticked, OK writes this program's path in quotes,
// which the next showing shows ticked.
TEST_F(Dialogs, StartWithWindowsTickedWritesTheProgramsPathUnderTheRunKey) {
    constexpr wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring moved = L"\"C:\\Old\\morvane.exe\"";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"Morvane", REG_SZ, moved.c_str(),
                              static_cast<DWORD>((moved.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const auto run_value = [&] {
        wchar_t text[1024] = {};
        DWORD bytes = sizeof text;
        if (RegGetValueW(HKEY_CURRENT_USER, kRun, L"Morvane", RRF_RT_REG_SZ, nullptr, text,
                         &bytes) != ERROR_SUCCESS)
            return std::wstring(L"(none)");
        return std::wstring(text);
    };
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    HWND box = control_at(dialog, kCheckStartup.x, kCheckStartup.y);
    ASSERT_EQ(window_text(box), L"Start with &Windows");
    EXPECT_FALSE(checked(box)) << "the value names another copy";
    click_on(dialog, kCheckStartup);
    ASSERT_TRUE(wait_until([&] { return checked(box); }));
    click_on(dialog, kOk);
    EXPECT_TRUE(hides(dialog));
    const std::wstring expected = L"\"" + morvane_path() + L"\"";
    EXPECT_EQ(_wcsicmp(run_value().c_str(), expected.c_str()), 0)
        << narrow(run_value()) << " for " << narrow(expected);

    dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(checked(control_at(dialog, kCheckStartup.x, kCheckStartup.y)));
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
    EXPECT_EQ(close_and_read(), kDefaults);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, L"Morvane");
}

// The strip shows first: the preferences dialog, the details window and the About box are built
// when first shown, and then stay; the chooser's folder tree (which lists the drives when it is
// made) when the chooser first opens.
TEST_F(Dialogs, TheStripAppearsBeforeTheOtherWindowsAreBuilt) {
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    auto built = [&](const std::wstring& cls) {
        for (HWND w : top_level_windows(program_->pid(), false))
            if (class_name(w) == cls) return w;
        return HWND{};
    };
    EXPECT_EQ(built(L"TDPrefs"), nullptr);
    EXPECT_EQ(built(L"TFDetails"), nullptr);
    EXPECT_EQ(built(L"TDAbout"), nullptr);

    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr) << "Preferences... opened no dialog";
    HWND chooser = FindWindowExW(dialog, nullptr, nullptr, L" Schemes Folder ");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(FindWindowExW(chooser, nullptr, WC_TREEVIEWW, nullptr), nullptr);
    click_on(dialog, kDots);
    EXPECT_TRUE(wait_until([&] { return IsWindowVisible(chooser) != FALSE; }));
    EXPECT_NE(FindWindowExW(chooser, nullptr, WC_TREEVIEWW, nullptr), nullptr);
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
    EXPECT_EQ(built(L"TDPrefs"), dialog) << "the dialog lives on, hidden";
    EXPECT_EQ(built(L"TFDetails"), nullptr);
}

TEST_F(Dialogs, ApplyThenCancelKeepsTheAppliedValues) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    // Once the strip is active, its shortcut Ctrl+P opens the dialog.
    ASSERT_TRUE(click_to_activate(strip)) << "a click does not activate the strip";
    chord(VK_CONTROL, 'P');
    HWND dialog = wait_window(L"TDPrefs");
    ASSERT_NE(dialog, nullptr) << "Ctrl+P opened no dialog";
    HWND delay = control_at(dialog, kEditDelay.x, kEditDelay.y);
    replace_text(delay, L"900");
    click_on(dialog, kCheckAot);
    click_on(dialog, kApply);
    EXPECT_TRUE(wait_until([&] { return GetWindowLongW(strip, GWL_EXSTYLE) & WS_EX_TOPMOST; }))
        << "Apply puts the strip on top at once";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Apply leaves the dialog open";
    replace_text(delay, L"800");  // after Apply: Cancel drops it
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
    EXPECT_TRUE(GetWindowLongW(strip, GWL_EXSTYLE) & WS_EX_TOPMOST)
        << "Cancel keeps what Apply did";
    EXPECT_EQ(close_and_read(),
              with(kDefaults,
                   {{L"Left", L"300"}, {L"Top", L"200"}, {L"TimerDelay", L"900"}, {L"Aot", L"1"}}));
}

TEST_F(Dialogs, CancelAloneChangesNothingAndEnterAndEscInTheDelayFieldDoNotClose) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    HWND delay = control_at(dialog, kEditDelay.x, kEditDelay.y);
    replace_text(delay, L"100000");
    tap(VK_RETURN);  // moves the track bar, which stops at its end; the field keeps the text
    HWND track = control_at(dialog, kTrackBar.x, kTrackBar.y);
    EXPECT_TRUE(wait_until([&] { return SendMessageW(track, TBM_GETPOS, 0, 0) == 65535; }))
        << "track bar at " << SendMessageW(track, TBM_GETPOS, 0, 0);
    tap(VK_ESCAPE);
    tap('5');  // keys are handled in order: once the 5 is in, Esc has been handled
    EXPECT_TRUE(wait_until([&] { return control_text(delay) == L"1000005"; }))
        << "the field reads " << narrow(control_text(delay));
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Enter and Esc in the field do not close the dialog";
    click_on(dialog, kCheckAot);
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
    EXPECT_FALSE(GetWindowLongW(strip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(close_and_read(), with(kDefaults, {{L"Left", L"300"}, {L"Top", L"200"}}));
}

// The folder chooser, worked with the keyboard as a user does on the prefix's real drives: opened,
// it gives its tree the focus; Home to the first drive, Right to open it, a letter to go to the
// folder that begins with it, Down into an open one. Its OK fills the field and the list, and the
// dialog's OK stores the folder and shows its scheme.
TEST_F(Dialogs, TheChoosersFolderFromTheRealTreeIsStoredByTheDialogsOkAndItsSchemeShown) {
    const std::wstring dir = scheme_folder();
    HWND strip = start({{L"Scheme", L"Sunset"}, {L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    HWND edit_dir = control_at(dialog, kEditDir.x, kEditDir.y);
    ASSERT_EQ(class_name(edit_dir), L"Edit");
    HWND list = control_at(dialog, SchemeItem(0).x, SchemeItem(0).y);
    ASSERT_EQ(class_name(list), L"ListBox");
    {
        const Shot before(window_rect(strip));  // drawn before the menu opened
        EXPECT_NE(before.at(5, 10), sunset_.at(5, 10)) << "Dir is empty: the built-in scheme";
    }

    HWND tree = open_chooser(dialog);
    ASSERT_NE(tree, nullptr) << "\"...\" shows no tree";
    // The drives of the prefix, nothing selected yet.
    std::vector<std::wstring> drives;
    for (HTREEITEM item = tree_item(tree, TVGN_ROOT); item; item = tree_item(tree, TVGN_NEXT, item))
        drives.push_back(tree_item_text(tree, item));
    const auto has = [&](const wchar_t* letter) {
        return std::any_of(drives.begin(), drives.end(),
                           [&](const std::wstring& d) { return d.find(letter) != d.npos; });
    };
    EXPECT_TRUE(has(L"C:") && has(L"Z:")) << "drives: " << ::testing::PrintToString(drives);
    EXPECT_EQ(tree_item(tree, TVGN_CARET), nullptr) << "no folder preselected";

    ASSERT_TRUE(wait_until([&] { return focus_of(dialog) == tree; }))
        << "the open chooser's tree has no focus";
    tap(VK_HOME);
    const HTREEITEM c = tree_item(tree, TVGN_ROOT);
    ASSERT_TRUE(selected(tree, [&](HTREEITEM item) { return item == c; }));
    ASSERT_NE(tree_item_text(tree, c).find(L"C:"), std::wstring::npos) << "the first drive is C:";
    tap(VK_RIGHT);
    ASSERT_TRUE(wait_until([&] { return tree_item_state(tree, c, TVIS_EXPANDED) != 0; }))
        << "Right does not open C:";
    type_text(L"m");
    ASSERT_TRUE(selected(tree, L"morvane-e2e"));
    const HTREEITEM base = tree_item(tree, TVGN_CARET);
    tap(VK_RIGHT);
    ASSERT_TRUE(wait_until([&] { return tree_item_state(tree, base, TVIS_EXPANDED) != 0; }));
    tap(VK_DOWN);  // its first folder: the one of this test sorts ahead of the others' names
    ASSERT_TRUE(selected(tree, L"Amber Chooser"));

    click_on(dialog, kChooserOk);
    EXPECT_TRUE(chooser_hides(dialog));
    EXPECT_TRUE(wait_until([&] { return same_folder(control_text(edit_dir), dir); }))
        << "EditDir reads " << narrow(control_text(edit_dir));
    // The folder's schemes, the stored one selected.
    EXPECT_TRUE(wait_until([&] { return list_items(list).size() == 3; }));
    EXPECT_EQ(list_items(list), (std::vector<std::wstring>{L"<none>", L"Dawn", L"Sunset"}));
    EXPECT_EQ(list_selection(list), 2);

    click_on(dialog, kOk);
    EXPECT_TRUE(hides(dialog));
    EXPECT_TRUE(strip_shows_sunset(strip));
    Stored stored = close_and_read();
    EXPECT_TRUE(same_folder(stored[L"Dir"], dir)) << "Dir " << narrow(stored[L"Dir"]);
    stored[L"Dir"] = dir;
    EXPECT_EQ(stored,
              with(kDefaults,
                   {{L"Left", L"300"}, {L"Top", L"200"}, {L"Dir", dir}, {L"Scheme", L"Sunset"}}));
}

TEST_F(Dialogs, TheDotsTwiceTheChoosersCancelAndTheDialogsCancelChangeNothing) {
    const std::wstring dir = scheme_folder();
    const Stored stored = {
        {L"Dir", dir}, {L"Scheme", L"Sunset"}, {L"Left", L"300"}, {L"Top", L"200"}};
    HWND strip = start(stored);
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    HWND edit_dir = control_at(dialog, kEditDir.x, kEditDir.y);
    HWND list = control_at(dialog, SchemeItem(0).x, SchemeItem(0).y);
    const std::vector<std::wstring> schemes{L"<none>", L"Dawn", L"Sunset"};
    ASSERT_TRUE(same_folder(control_text(edit_dir), dir)) << narrow(control_text(edit_dir));
    ASSERT_EQ(list_items(list), schemes);

    // "..." twice: open, then closed again.
    HWND tree = open_chooser(dialog);
    ASSERT_NE(tree, nullptr);
    click_on(dialog, kDots);
    EXPECT_TRUE(chooser_hides(dialog));
    EXPECT_EQ(class_name(control_at(dialog, kEditDelay.x, kEditDelay.y)), L"Edit")
        << "the timer options are in sight again";

    // A drive chosen, then the chooser's Cancel.
    ASSERT_NE(open_chooser(dialog), nullptr);
    ASSERT_TRUE(wait_until([&] { return focus_of(dialog) == tree; }));
    tap(VK_HOME);
    const HTREEITEM c = tree_item(tree, TVGN_ROOT);
    ASSERT_TRUE(selected(tree, [&](HTREEITEM item) { return item == c; }));
    click_on(dialog, kChooserCancel);
    EXPECT_TRUE(chooser_hides(dialog));
    EXPECT_TRUE(same_folder(control_text(edit_dir), dir)) << narrow(control_text(edit_dir));
    EXPECT_EQ(list_items(list), schemes);
    EXPECT_EQ(list_selection(list), 2);

    // Opened again, the tree still has the drive: its OK takes it, then the dialog's Cancel.
    ASSERT_NE(open_chooser(dialog), nullptr);
    EXPECT_EQ(tree_item(tree, TVGN_CARET), c) << "the tree keeps its choice";
    click_on(dialog, kChooserOk);
    EXPECT_TRUE(chooser_hides(dialog));
    EXPECT_TRUE(wait_until([&] { return same_folder(control_text(edit_dir), L"C:\\"); }))
        << "EditDir reads " << narrow(control_text(edit_dir));
    const std::vector<std::wstring> top = list_items(list);
    EXPECT_TRUE(std::find(top.begin(), top.end(), L"morvane-e2e") != top.end())
        << "the drive's top-level folders: " << ::testing::PrintToString(top);
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));

    // The next showing lists Dir again, with the chooser closed.
    dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(wait_until([&] { return same_folder(control_text(edit_dir), dir); }))
        << "EditDir reads " << narrow(control_text(edit_dir));
    EXPECT_EQ(list_items(list), schemes);
    EXPECT_TRUE(chooser_hides(dialog));
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
    EXPECT_TRUE(strip_shows_sunset(strip));
    EXPECT_EQ(close_and_read(), with(kDefaults, stored));
}

// The chooser's OK or Cancel reached by Tab from its tree and pressed by Enter or Space: the
// chooser hides and the focus goes to "...", so that the next Enter opens it again rather than
// pressing the hidden button; the open chooser's tree has the focus, and Enter there is the
// chooser's OK, which hands the focus back to "...".
TEST_F(Dialogs, AChooserButtonPressedByKeyHandsTheFocusToTheDots) {
    HWND strip = start({{L"Dir", scheme_folder()}});
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    HWND dots = control_at(dialog, kDots.x, kDots.y);
    ASSERT_EQ(window_text(dots), L"...");
    const struct {
        const char* name;
        POINT button;
        int tabs;  // from the tree
        WORD key;
    } cases[] = {
        {"OK, Enter", kChooserOk, 1, VK_RETURN},
        {"OK, Space", kChooserOk, 1, VK_SPACE},
        {"Cancel, Enter", kChooserCancel, 2, VK_RETURN},
        {"Cancel, Space", kChooserCancel, 2, VK_SPACE},
    };
    for (const auto& c : cases) {
        HWND tree = open_chooser(dialog);
        ASSERT_NE(tree, nullptr) << c.name;
        HWND button = control_at(dialog, c.button.x, c.button.y);
        ASSERT_EQ(class_name(button), L"Button") << c.name;
        ASSERT_TRUE(wait_until([&] { return focus_of(dialog) == tree; })) << c.name;
        for (int i = 0; i < c.tabs; ++i) tap(VK_TAB);
        ASSERT_TRUE(wait_until([&] { return focus_of(dialog) == button; })) << c.name;
        tap(c.key);
        EXPECT_TRUE(chooser_hides(dialog)) << c.name;
        EXPECT_TRUE(wait_until([&] { return focus_of(dialog) == dots; }))
            << c.name << ": the focus is on \"" << narrow(window_text(focus_of(dialog))) << "\""
            << (IsWindowVisible(focus_of(dialog)) ? "" : ", hidden");
    }
    tap(VK_RETURN);
    HWND tree = shown_tree(dialog);
    EXPECT_NE(tree, nullptr) << "Enter on \"...\" opens the chooser again";
    EXPECT_TRUE(wait_until([&] { return focus_of(dialog) == tree; }))
        << "the focus is on \"" << narrow(window_text(focus_of(dialog))) << "\"";
    tap(VK_RETURN);
    EXPECT_TRUE(chooser_hides(dialog)) << "Enter in the tree is the chooser's OK";
    EXPECT_TRUE(wait_until([&] { return focus_of(dialog) == dots; }))
        << "the focus is on \"" << narrow(window_text(focus_of(dialog))) << "\"";
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
}

TEST_F(Dialogs, ShowDetailsOpensUnderTheStripAndFollowsTheLoad) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"100"}, {L"TimerDelay", L"300"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(open_menu(strip), nullptr);
    tap('S');
    HWND details = wait_window(L"TFDetails");
    ASSERT_NE(details, nullptr) << "no details window" << describe_windows(program_->pid());
    EXPECT_EQ(window_text(details), L"Memory Details");
    const RECT r = window_rect(details);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 121);

    const double total = double(total_memory());
    EXPECT_EQ(window_text(control_at(details, kLabel4.x, kLabel4.y)), kilobytes(total / 1024));
    HWND load = control_at(details, kLabel5.x, kLabel5.y),
         free = control_at(details, kLabel6.x, kLabel6.y);
    // The two texts as they must read for the percentage they show.
    auto shown = [&]() -> int {
        const std::wstring text = window_text(load);
        const int percent = _wtoi(text.c_str());
        const std::wstring want_load =
            std::to_wstring(percent) + L"% | " + kilobytes(total * (0.01 / 1024) * percent);
        const std::wstring want_free = std::to_wstring(100 - percent) + L"% | " +
                                       kilobytes(total * (0.01 / 1024) * (100 - percent));
        return text == want_load && window_text(free) == want_free ? percent : -1;
    };
    int before = -1;
    EXPECT_TRUE(wait_until([&] {
        before = shown();
        return before >= 0 && std::abs(before - load_percent()) <= 2;
    })) << "load \""
        << narrow(window_text(load)) << "\", free \"" << narrow(window_text(free))
        << "\", the memory load is " << load_percent() << "%";

    MemoryHog hog(1200);
    if (!wait_until([&] { return load_percent() - before >= 3; }, 5s))
        GTEST_SKIP() << "could not raise the memory load enough";
    EXPECT_TRUE(wait_until([&] {
        const int now = shown();
        return now >= 0 && std::abs(now - load_percent()) <= 1 && now > before;
    })) << "the texts do not follow the load: \""
        << narrow(window_text(load)) << "\"";
}

TEST_F(Dialogs, AboutOpensCentredAndOnlyItsCloseBoxEndsIt) {
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(open_menu(strip), nullptr);
    tap('A');
    HWND about = wait_window(L"TDAbout");
    ASSERT_NE(about, nullptr) << "no About box" << describe_windows(program_->pid());
    EXPECT_EQ(window_text(about), L"About Morvane...");
    const RECT r = window_rect(about);
    EXPECT_EQ(r.left, (kScreenW - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (kScreenH - (r.bottom - r.top)) / 2);

    tap(VK_ESCAPE);  // on the box itself
    HWND edit = control_at(about, kEdit1.x, kEdit1.y);
    ASSERT_EQ(class_name(edit), L"Edit");
    EXPECT_EQ(control_text(edit), L"http://www.example.com/morvane/");
    click_on(about, kEdit1);
    tap(VK_END);
    tap(VK_ESCAPE);  // in its field
    tap('Z');        // handled after the Esc keys
    EXPECT_TRUE(wait_until([&] {
        return control_text(edit) == L"http://www.example.com/morvane/z";
    })) << "the field reads "
        << narrow(control_text(edit));
    EXPECT_TRUE(IsWindowVisible(about)) << "Esc does not close the About box";

    // About... again, from the tray menu, is refused; the box stays as it was.
    ASSERT_NE(open_tray_menu(), nullptr) << "no tray menu while the About box is shown";
    tap('A');
    EXPECT_EQ(dismiss_box(), L"Cannot make a visible window modal");
    EXPECT_TRUE(IsWindowVisible(about));
    EXPECT_EQ(window_rect(about).left, r.left);

    const POINT box = close_box(about);
    ASSERT_GE(box.x, 0) << "no close box";
    click(box.x, box.y);
    EXPECT_TRUE(hides(about)) << "the close box closes it";
    EXPECT_TRUE(program_->ping());
    EXPECT_TRUE(IsWindowEnabled(strip)) << "the strip takes input again";
    EXPECT_EQ(close_and_read(), kDefaults);
}

TEST_F(Dialogs, QuitFromTheTrayMenuWhileTheDialogIsOpenStoresTheSettings) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(strip)) << "the strip takes no input while the dialog is shown";
    ASSERT_NE(open_tray_menu(), nullptr);
    tap('Q');
    EXPECT_TRUE(program_->wait_exit()) << "Quit did not end the program";
    Stored stored;
    for (const auto& [name, v] : read_settings()) stored[name] = v.text;
    EXPECT_EQ(stored, with(kDefaults, {{L"Left", L"300"}, {L"Top", L"200"}}));
}

// To a screen reader the strip is a read-only meter named after its window, described by the tray
// tip's text ("Morvane - N% Load / M% Free"), its value the tip's "N%".
TEST_F(Dialogs, ToAScreenReaderTheStripIsAMeterWhoseValueIsTheTrayTipsLoad) {
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    AccessibleInfo info;
    const std::wstring prefix = L"Morvane - ";
    // Value and description are read one after the other: a tick between them may change both.
    // The live load is read at each try too, as it may move while the machine is busy.
    int load = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            info = accessible(strip);
            load = load_percent();
            const size_t percent = info.description.find(L"% Load / ");
            return info.description.rfind(prefix, 0) == 0 && percent != std::wstring::npos &&
                   info.value ==
                       info.description.substr(prefix.size(), percent + 1 - prefix.size()) &&
                   std::abs(std::wcstol(info.value.c_str(), nullptr, 10) - load) <= 3;
        },
        10s))
        << "value \"" << narrow(info.value) << "\", description \"" << narrow(info.description)
        << "\", the memory load is " << load << "%";
    ASSERT_TRUE(info.found);
    EXPECT_EQ(info.role, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_TRUE(info.state & STATE_SYSTEM_READONLY);
    EXPECT_EQ(info.name, L"Morvane");
}

// Every control Tab reaches in the dialog and in its folder chooser has a name: its caption, or
// the one its table row gives where it has no caption and no label just before it.
TEST_F(Dialogs, EveryTabStopOfThePreferencesAndOfTheChooserHasAnAccessibleName) {
    HWND strip = start({{L"FixPos", L"1"}});  // the edge buttons enabled
    ASSERT_NE(strip, nullptr);
    HWND dialog = open_prefs(strip);
    ASSERT_NE(dialog, nullptr);
    const struct {
        POINT at;
        const wchar_t* name;
        bool inChooser;
    } named[] = {
        {SchemeItem(0), L"Schemes", false},
        {kEditDir, L"Schemes folder", false},
        {kDots, L"Choose the schemes folder", false},
        {kEditDelay, L"Refresh delay (ms)", false},
        {kTrackBar, L"Refresh delay", false},
        {{kPanel1.x + 32, kPanel1.y}, L"Top edge", false},
        {{kPanel1.x, kPanel1.y + 28}, L"Left edge", false},
        {{kPanel1.x + 66, kPanel1.y + 28}, L"Right edge", false},
        {{kPanel1.x + 32, kPanel1.y + 56}, L"Bottom edge", false},
        {kCheckFixPos, L"Fix position on :", false},
        {kCheckAot, L"Stay Always On Top", false},
        {kApply, L"Apply", false},
        {kCheckStartup, L"Start with Windows", false},
        {kTrackBarOpacity, L"Opacity (%)", false},
        {kHotKeyField, L"Menu hot key", false},
        {kLanguageList, L"Language", false},
        {kTree, L"Folders", true},
        {kChooserOk, L"OK", true},
        {kChooserCancel, L"Cancel", true},
    };
    for (const bool chooser : {false, true}) {
        if (chooser) {
            ASSERT_NE(open_chooser(dialog), nullptr);
        }
        const std::vector<HWND> stops = tab_stops(dialog);
        for (const auto& c : named) {
            if (c.inChooser != chooser) continue;
            HWND control = control_at(dialog, c.at.x, c.at.y);
            EXPECT_EQ(accessible(control).name, c.name)
                << narrow(class_name(control)) << " \"" << narrow(window_text(control)) << "\"";
            EXPECT_NE(std::find(stops.begin(), stops.end(), control), stops.end())
                << narrow(c.name) << ": Tab does not reach it";
        }
        for (HWND stop : stops) {
            EXPECT_NE(accessible(stop).name, L"")
                << narrow(class_name(stop)) << " \"" << narrow(window_text(stop)) << "\"";
        }
    }
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
}

// ---- The language -------------------------------------------------------------------------------

// The program started with LANG naming a language (none: no LANG), the stored Language `stored`
// beside it: the menu and the dialog show the texts of the language `shown`, as the texts table
// has them.
struct LanguageCase {
    const char* lang;
    const char* stored;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const LanguageCase& c) {
    return out << "LANG=" << (c.lang ? c.lang : "(none)")
               << " Language=" << (c.stored ? c.stored : "");
}

// The menu's items and the dialog's captions, in English words.
constexpr std::pair<const char*, char> kMenuItems[] = {
    {"&About...", 0}, {"-", 0}, {"&Show Details", 'I'}, {"-", 0}, {"&Preferences...", 'P'},
    {"&Quit", 'Q'},   {"-", 0}, {"&Cancel", 0},
};
constexpr const char* kDialogTexts[] = {
    " Scheme Options ",
    "Schemes folder :",
    " Timer Options ",
    "Refresh delay :",
    "(ms)",
    " Position Options ",
    "Don't move !",
    "Stay Always On Top",
    "Fix position on :",
    "OK",
    "Cancel",
    "Apply",
    " Other Options ",
    "Start with &Windows",
    "&Hide while a program is full screen",
    "Warn when memory &use reaches",
    "Show the &load in the tray icon",
    "&Opacity :",
    "Let &clicks through the strip",
    "Menu hot &key :",
    "Lan&guage :",
    " Schemes Folder ",
};

// The texts of every window inside `window`, as each one answers WM_GETTEXT.
std::vector<std::wstring> texts_inside(HWND window) {
    struct Each {
        static BOOL CALLBACK child(HWND w, LPARAM p) {
            reinterpret_cast<std::vector<std::wstring>*>(p)->push_back(control_text(w));
            return TRUE;
        }
    };
    std::vector<std::wstring> texts;
    EnumChildWindows(window, &Each::child, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

class Languages : public Dialogs, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void TearDown() override {
        Dialogs::TearDown();
        morvane::UseLanguage(morvane::EnglishLanguage());
    }
};

TEST_P(Languages, TheMenuAndTheDialogShowTheLanguageOfLangOrTheStoredOne) {
    const LanguageCase& c = GetParam();
    ASSERT_FALSE(locales_path().empty()) << "run as e2e_tests --locales=PATH";
    if (c.stored) write_settings({{L"Language", widen(c.stored)}});
    std::vector<std::wstring> environment{L"LOCPATH=" + locales_path()};
    if (c.lang) environment.push_back(L"LANG=" + widen(c.lang));
    program_ = std::make_unique<Program>(environment);
    HWND strip = program_->wait_strip();
    ASSERT_NE(strip, nullptr) << "no strip";

    const morvane::Language* language = morvane::FindLanguage(c.shown);
    ASSERT_NE(language, nullptr) << c.shown;
    morvane::UseLanguage(*language);
    std::vector<std::wstring> menu_expected;
    for (const auto& [caption, key] : kMenuItems) {
        std::string text(morvane::Translate(caption));
        if (key) text += std::string("\tCtrl+") + key;
        menu_expected.push_back(widen(text));
    }
    HWND menu = open_menu(strip);
    ASSERT_NE(menu, nullptr) << "no menu";
    // Wine 8 lets no other process read a menu's items: there the caption of Preferences... is
    // checked by its access letter, which opens the dialog.
    const std::vector<std::wstring> captions = menu_captions(menu);
    if (!captions.empty()) {
        EXPECT_EQ(captions, menu_expected);
    }
    const std::wstring prefs = widen(std::string(morvane::Translate("&Preferences...")));
    const size_t mark = prefs.find(L'&');
    ASSERT_LT(mark + 1, prefs.size());
    wchar_t letter[2] = {prefs[mark + 1], 0};
    CharLowerW(letter);
    PostMessageW(menu, WM_CHAR, letter[0], 1);
    HWND dialog = wait_window(L"TDPrefs");
    ASSERT_NE(dialog, nullptr) << "no preferences dialog by the letter " << narrow(letter)
                               << describe_windows(program_->pid());
    EXPECT_EQ(narrow(window_text(dialog)), morvane::Translate("Morvane Preferences..."));
    const std::vector<std::wstring> texts = texts_inside(dialog);
    for (const char* english : kDialogTexts) {
        const std::wstring text = widen(std::string(morvane::Translate(english)));
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end())
            << "no \"" << morvane::Translate(english) << "\" for \"" << english << "\"";
    }
    // The language list shows the stored choice: the language by its own name, or "(Windows)".
    const std::wstring chosen =
        widen(c.stored ? std::string(language->name) : std::string(morvane::Tr("(Windows)")));
    EXPECT_NE(std::find(texts.begin(), texts.end(), chosen), texts.end()) << narrow(chosen);
    click_on(dialog, kCancel);
    EXPECT_TRUE(hides(dialog));
}

INSTANTIATE_TEST_SUITE_P(
    EachLanguage, Languages,
    ::testing::Values(
        LanguageCase{"de_DE.UTF-8", nullptr, "de"}, LanguageCase{"fr_FR.UTF-8", nullptr, "fr"},
        LanguageCase{"es_ES.UTF-8", nullptr, "es"}, LanguageCase{"it_IT.UTF-8", nullptr, "it"},
        LanguageCase{"pt_BR.UTF-8", nullptr, "pt-BR"}, LanguageCase{"pl_PL.UTF-8", nullptr, "pl"},
        LanguageCase{"ru_RU.UTF-8", nullptr, "ru"}, LanguageCase{"ja_JP.UTF-8", nullptr, "ja"},
        LanguageCase{"zh_CN.UTF-8", nullptr, "zh-CN"}, LanguageCase{nullptr, nullptr, "en"},
        LanguageCase{"C.UTF-8", nullptr, "en"}, LanguageCase{"de_DE.UTF-8", "fr", "fr"}));

}  // namespace
