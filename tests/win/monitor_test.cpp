// The monitor window under Wine, driven through fake ports: settings, samples, schemes, placement
// and the session's end.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bitmap.h"
#include "app/monitor_win32.h"
#include "base/error.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/program_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/application.h"
#include "toolkit/menu.h"
#include "toolkit/system.h"
#include "toolkit/window.h"

namespace morvane {
namespace {

using test::DrainQueue;
using test::ErrorsCaught;
using test::FakeFiles;
using test::FakeMemory;
using test::FakeStore;
using test::PumpUntil;
using toolkit::Application;

class MonitorTest : public ::testing::Test {
protected:
    toolkit::Window<TMorvane> Start() { return test::StartMonitor(store, memory, files, tray); }

    ErrorsCaught errors;
    FakeStore store;
    FakeMemory memory;
    FakeFiles files;
    Win32TrayShell tray;
};

TEST_F(MonitorTest, FirstRunUsesTheDefaultsAndSamplesOnce) {
    auto monitor = Start();
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(monitor->Left(), screen / 2 - 88);
    EXPECT_EQ(monitor->Top(), 0);
    RECT client;
    GetClientRect(monitor->Handle(), &client);
    EXPECT_EQ(client.right, 177);
    EXPECT_EQ(client.bottom, 21);
    EXPECT_EQ(GetWindowLongW(monitor->Handle(), GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
              WS_EX_TOOLWINDOW);
    EXPECT_EQ(memory.queries, 1);
    EXPECT_EQ(monitor->State().LoadPercent, 76);
    EXPECT_EQ(monitor->State().BarWidth, 103);  // 1.36 * 76 = 103.36
    EXPECT_EQ(monitor->State().HintText, "Morvane - 76% Load / 24% Free");
    EXPECT_EQ(monitor->Images().Iebar.Left, 103 + 4 + 16);
    EXPECT_EQ(monitor->SampleTimer().Interval(), 1500);
    EXPECT_TRUE(monitor->SampleTimer().Enabled());
    EXPECT_TRUE(errors.messages.empty());

    monitor->Close();
    EXPECT_EQ(store.writes, test::kWrittenNames);
    EXPECT_EQ(store.values["Scheme"], "<none>");
    EXPECT_EQ(store.values["TimerDelay"], "1500");
    EXPECT_EQ(store.values["Left"], std::to_string(screen / 2 - 88));
}

TEST_F(MonitorTest, StoredValuesAndTheirMends) {
    store.values = {
        {"Top", "0x20"}, {"Left", "-100"}, {"Aot", "1"}, {"TimerDelay", "65536"}, {"Scheme", ""}};
    store.wrongType["NoMove"] = true;
    auto monitor = Start();
    EXPECT_EQ(monitor->Top(), 32);
    EXPECT_EQ(monitor->Left(), -100);  // partly on the screen: kept
    EXPECT_TRUE(GetWindowLongW(monitor->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(monitor->SampleTimer().Interval(), 1500);  // low 16 bits 0
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Invalid data type for 'NoMove'"});
    EXPECT_TRUE(monitor->SampleTimer().Enabled());  // start-up went on
    EXPECT_EQ(monitor->Settings().Scheme, "");
    monitor->Close();
    EXPECT_EQ(store.values["TimerDelay"], "65536");
    EXPECT_EQ(store.values["NoMove"], "0");
}

TEST_F(MonitorTest, PositionWhollyOffTheScreenStartsAtTheTopCentre) {
    store.values = {{"Top", "-5000"}, {"Left", "40"}};
    auto monitor = Start();
    EXPECT_EQ(monitor->Top(), 0);
    EXPECT_EQ(monitor->Left(), GetSystemMetrics(SM_CXSCREEN) / 2 - 88);
}

TEST_F(MonitorTest, ADisplayChangeBringsBackAStripLeftOffEveryMonitor) {
    auto monitor = Start();
    const int centre = GetSystemMetrics(SM_CXSCREEN) / 2 - 88;
    const struct {
        POINT at;
        POINT expected;
    } cases[] = {
        {{300, 100}, {300, 100}},     // on the screen: stays
        {{-170, 5}, {-170, 5}},       // partly on it: stays
        {{20000, 100}, {centre, 0}},  // wholly off: top centre
        {{100, -21}, {centre, 0}},
    };
    for (const auto& c : cases) {
        SetWindowPos(monitor->Handle(), nullptr, c.at.x, c.at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(monitor->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
        EXPECT_EQ(monitor->Left(), c.expected.x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(monitor->Top(), c.expected.y) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MonitorTest, TickWithTheSameWidthDrawsNothing) {
    auto monitor = Start();
    const Image before = monitor->Frame();
    memory.status.AvailPhys += 1024 * 1024;  // a little more free: the same width
    test::Tick(*monitor);
    EXPECT_EQ(monitor->Frame(), before);
    memory.status.AvailPhys = 0;  // full
    test::Tick(*monitor);
    EXPECT_EQ(monitor->State().BarWidth, 136);
    EXPECT_NE(monitor->Frame(), before);
    EXPECT_EQ(monitor->State().HintText, "Morvane - 101% Load / -1% Free");
}

TEST_F(MonitorTest, NewPicturesShowWhenNoSampleChangesTheWidth) {
    constexpr uint32_t kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255);
    for (const auto& [scheme, colour] : {std::pair{"red", kRed}, std::pair{"blue", kBlue}}) {
        files.files[std::string("C:\\s\\") + scheme + "\\back.bmp"] =
            EncodeBitmap24(Image(177, 21, colour));
        // 2 pixels wide: at 21 % load the width is 0.42, which rounds to 0.
        files.files[std::string("C:\\s\\") + scheme + "\\bar.bmp"] =
            EncodeBitmap24(Image(2, 13, Rgb(0, 255, 0)));
    }
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    memory.status = {0, 10ull << 30, 8ull << 30};  // 80 % free: load 101 - 80
    auto monitor = Start();
    EXPECT_EQ(monitor->State().LoadPercent, 21);
    EXPECT_EQ(monitor->State().BarWidth, 0);
    EXPECT_EQ(monitor->Frame(), Image(177, 21, kRed));

    // Another scheme at the same width, and a redraw after a failed query.
    MonitorSettings settings = monitor->Settings();
    settings.Scheme = "blue";
    monitor->Apply(settings, ApplyScope::Scheme);
    EXPECT_EQ(monitor->Frame(), Image(177, 21, kBlue));
    memory.status.TotalPhys = 0;
    settings.Scheme = "red";
    monitor->Apply(settings, ApplyScope::Scheme);  // the scheme loaded, then a forced redraw
    EXPECT_EQ(monitor->Frame(), Image(177, 21, kRed));
}

// OK and Apply hand the edited settings over: the style, the timer's interval (the delay's low 16
// bits; 0 runs at 1500 ms), the scheme loaded from the new Dir and Scheme, the bar drawn, the strip
// moved to its edge. A scheme chosen in the list loads and shows the scheme only.
TEST_F(MonitorTest, ApplyTakesTheEditedSettingsOver) {
    files.files["C:\\s\\red\\back.bmp"] = EncodeBitmap24(Image(177, 21, Rgb(255, 0, 0)));
    files.files["C:\\s\\red\\bar.bmp"] = EncodeBitmap24(Image(100, 13, Rgb(0, 255, 0)));
    store.values = {{"Left", "100"}, {"Top", "300"}};
    auto monitor = Start();
    ASSERT_EQ(monitor->Frame().at(0, 0), BuiltinScheme().back.at(0, 0));

    MonitorSettings scheme = monitor->Settings();
    scheme.Dir = "C:\\s\\";
    scheme.Scheme = "red";
    scheme.FixPos = 1;
    scheme.BarPos = 1;  // the top edge
    scheme.Aot = 1;
    scheme.TimerDelay = 500;
    monitor->Apply(scheme, ApplyScope::Scheme);
    EXPECT_EQ(monitor->Frame().at(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(monitor->Top(), 300) << "not moved to its edge";
    EXPECT_FALSE(monitor->StayOnTop());
    EXPECT_EQ(monitor->SampleTimer().Interval(), 1500);

    const struct {
        int32_t delay;
        uint16_t interval;
    } cases[] = {{1, 1}, {65535, 65535}, {65536 + 500, 500}, {65536, 1500}};
    for (const auto& c : cases) {
        MonitorSettings all = scheme;
        all.TimerDelay = c.delay;
        monitor->Apply(all);
        EXPECT_EQ(monitor->SampleTimer().Interval(), c.interval) << c.delay;
        EXPECT_EQ(monitor->Settings().TimerDelay, c.delay);
    }
    EXPECT_TRUE(monitor->StayOnTop());
    EXPECT_EQ(monitor->Top(), 0);
    EXPECT_EQ(monitor->Left(), 100);
    EXPECT_EQ(monitor->Frame().at(0, 0), Rgb(255, 0, 0));
}

// The high-contrast state the monitor's port reads.
bool g_contrast = false;

// Under a high-contrast theme the strip is the built-in scheme in the system's window colours,
// whatever the scheme chosen, and follows a change of those colours; without it, the strip of
// before, pixel for pixel.
TEST_F(MonitorTest, AHighContrastThemeDrawsTheBuiltInStripInTheSystemColours) {
    files.files["C:\\s\\red\\back.bmp"] = EncodeBitmap24(Image(177, 21, Rgb(255, 0, 0)));
    files.files["C:\\s\\red\\bar.bmp"] = EncodeBitmap24(Image(100, 13, Rgb(0, 255, 0)));
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    g_contrast = false;
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.highContrast = [] { return g_contrast; };
    auto monitor = test::StartMonitor(std::move(ports));
    const Image before = monitor->Frame();
    ASSERT_EQ(before.at(0, 0), Rgb(255, 0, 0));
    ASSERT_FALSE(monitor->HighContrast());

    // The outline, the face inside the bevel and the bar's middle row (76 % of 136 pixels).
    const auto expectColours = [&](COLORREF face, COLORREF lines, COLORREF bar) {
        const auto rgb = [](COLORREF c) { return Rgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
        const Image& frame = monitor->Frame();
        EXPECT_EQ(frame.at(0, 0), rgb(lines));
        EXPECT_EQ(frame.at(2, 2), rgb(face));
        EXPECT_EQ(frame.at(100, 10), rgb(bar));
        for (const uint32_t pixel : frame.pixels)
            ASSERT_TRUE(pixel == rgb(face) || pixel == rgb(lines) || pixel == rgb(bar)) << pixel;
    };
    {
        const test::SysColoursChanged colours({{COLOR_WINDOW, RGB(1, 2, 3)},
                                               {COLOR_WINDOWTEXT, RGB(250, 251, 252)},
                                               {COLOR_HIGHLIGHT, RGB(0, 200, 100)}});
        g_contrast = true;
        SendMessageW(monitor->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        EXPECT_TRUE(monitor->HighContrast());
        EXPECT_EQ(monitor->State().MaxBarWidth, 136);
        expectColours(RGB(1, 2, 3), RGB(250, 251, 252), RGB(0, 200, 100));

        const test::SysColoursChanged other({{COLOR_WINDOW, RGB(0, 0, 0)},
                                             {COLOR_WINDOWTEXT, RGB(255, 255, 0)},
                                             {COLOR_HIGHLIGHT, RGB(0, 0, 255)}});
        expectColours(RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 0, 255));
    }
    g_contrast = false;
    SendMessageW(monitor->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_FALSE(monitor->HighContrast());
    EXPECT_EQ(monitor->Frame(), before);
    EXPECT_EQ(monitor->State().MaxBarWidth, 100);
    SendMessageW(monitor->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(monitor->Frame(), before);

    // A theme change reads the state too.
    g_contrast = true;
    SendMessageW(monitor->Handle(), WM_THEMECHANGED, 0, 0);
    expectColours(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT),
                  GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(errors.messages.empty());
}

// The other windows drawn for high contrast are told when its state changes, or its colours while
// it is on; a message that changes neither tells them nothing.
TEST_F(MonitorTest, TheOtherWindowsAreToldOfAContrastChange) {
    g_contrast = false;
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.highContrast = [] { return g_contrast; };
    auto monitor = test::StartMonitor(std::move(ports));
    int told = 0;
    std::optional<bool> toldOn;  // the state the last one told
    monitor->SetWindows({.ContrastChanged = [&](bool on) {
        ++told;
        toldOn = on;
    }});
    const HWND strip = monitor->Handle();
    const struct {
        const char* what;
        bool on;
        UINT message;
        WPARAM wParam;
        int told;
    } steps[] = {
        {"colours changed, high contrast off", false, WM_SYSCOLORCHANGE, 0, 0},
        {"a theme changed, high contrast off", false, WM_THEMECHANGED, 0, 0},
        {"switched on, told by the theme", true, WM_THEMECHANGED, 0, 1},
        {"the setting, already read", true, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 1},
        {"another setting", true, WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 1},
        {"colours changed while on", true, WM_SYSCOLORCHANGE, 0, 2},
        {"switched off, told by the setting", false, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 3},
        {"colours changed, off again", false, WM_SYSCOLORCHANGE, 0, 3},
    };
    for (const auto& step : steps) {
        g_contrast = step.on;
        toldOn.reset();
        const int before = told;
        SendMessageW(strip, step.message, step.wParam, 0);
        EXPECT_EQ(told, step.told) << step.what;
        EXPECT_EQ(toldOn, told > before ? std::optional<bool>(step.on) : std::nullopt) << step.what;
        EXPECT_EQ(monitor->HighContrast(), step.on) << step.what;
    }
    monitor->SetWindows({});
}

TEST_F(MonitorTest, TheSchemeFolderChangingBetweenTwoLoads) {
    const std::string folder = "C:\\s\\red\\";
    files.files[folder + "back.bmp"] = EncodeBitmap24(Image(177, 21, Rgb(255, 0, 0)));
    files.files[folder + "bar.bmp"] = EncodeBitmap24(Image(100, 13, Rgb(0, 255, 0)));
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    auto monitor = Start();
    ASSERT_EQ(monitor->State().MaxBarWidth, 100);

    // Loaded again as Apply loads it: the scheme alone, the settings unchanged.
    const auto reload = [&] { monitor->Apply(monitor->Settings(), ApplyScope::Scheme); };
    files.files[folder + "bar.bmp"] = {'B', 'M', 0, 0};  // replaced by a bad file
    reload();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_EQ(monitor->State().MaxBarWidth, 136);  // the built-in scheme
    EXPECT_EQ(monitor->Frame().at(0, 0), BuiltinScheme().back.at(0, 0));

    files.files.clear();  // the folder removed: the built-in scheme, silently
    errors.messages.clear();
    reload();
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(monitor->State().MaxBarWidth, 136);
    test::Tick(*monitor);  // the strip keeps running
    EXPECT_TRUE(monitor->SampleTimer().Enabled());
}

TEST_F(MonitorTest, UnloadableSchemeFileFallsBackToTheBuiltInScheme) {
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    files.files["C:\\s\\red\\back.bmp"] = {'B', 'M', 1, 2, 3};
    files.files["C:\\s\\red\\bar.bmp"] = {};
    auto monitor = Start();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_EQ(monitor->State().MaxBarWidth, 136);
    EXPECT_TRUE(monitor->SampleTimer().Enabled());
}

TEST_F(MonitorTest, AFailedWriteIsShownOnceAndTheNextCloseGoesAhead) {
    const std::vector<std::string>& order = test::kWrittenNames;
    for (int failing = 0; failing < static_cast<int>(order.size()); ++failing) {
        SCOPED_TRACE(order[failing]);
        store = {};
        store.failAt = failing;
        errors.messages.clear();
        auto monitor = Start();
        monitor->Close();
        EXPECT_EQ(errors.messages,
                  std::vector<std::string>{"Failed to set data for '" + order[failing] + "'"});
        // The values before the failing one stay written; the rest are not tried.
        EXPECT_EQ(store.writes, std::vector<std::string>(order.begin(), order.begin() + failing));
        EXPECT_EQ(store.attempts, static_cast<size_t>(failing) + 1);
        MSG msg;
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

        monitor->Close();  // Quit, Ctrl+Q or a close request again: no second write, no box
        EXPECT_EQ(store.attempts, static_cast<size_t>(failing) + 1);
        EXPECT_EQ(errors.messages.size(), 1u);
        EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

TEST_F(MonitorTest, FailedWriteKeepsTheStripOpen) {
    auto monitor = Start();
    store.failWrites = true;
    monitor->Close();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Failed to set data for 'Top'"});
    EXPECT_TRUE(IsWindow(monitor->Handle()));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    // The end of a session is never held back, and no box waits for an answer.
    errors.messages.clear();
    EXPECT_EQ(SendMessageW(monitor->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(errors.messages.empty());
}

// The strip's menu opened as Shift+F10 and the menu key open it (WM_CONTEXTMENU at (-1, -1)). The
// menu runs its own loop on this thread, which dispatches the timer below: once the menu is on the
// screen its rectangle is taken and its window handed to `whileOpen`, which closes it. A menu that
// stays open 10 s (or never opens) is ended.
struct KeyboardMenu {
    std::function<void(HWND)> whileOpen;
    std::optional<RECT> rect;
    DWORD start = 0;
} g_keyboardMenu;

BOOL CALLBACK FindShownMenu(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32768") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK WatchMenu(HWND, UINT, UINT_PTR, DWORD) {
    if (GetTickCount() - g_keyboardMenu.start > 10000) {
        EndMenu();
        return;
    }
    if (g_keyboardMenu.rect) return;
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&menu));
    if (!menu) return;
    RECT r{};
    GetWindowRect(menu, &r);
    g_keyboardMenu.rect = r;
    g_keyboardMenu.start = GetTickCount();
    g_keyboardMenu.whileOpen(menu);
}

std::optional<RECT> OpenMenuFromKeyboard(TMorvane& strip, std::function<void(HWND)> whileOpen) {
    g_keyboardMenu = {std::move(whileOpen), std::nullopt, GetTickCount()};
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, WatchMenu);
    SendMessageW(strip.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip.Handle()),
                 MAKELPARAM(-1, -1));
    KillTimer(nullptr, timer);
    return g_keyboardMenu.rect;
}

// From the top, each item with an access letter of its own: every command is reached by its key.
TEST_F(MonitorTest, EachMenuItemHasAnAccessLetterOfItsOwn) {
    auto monitor = Start();
    std::vector<std::string> captions;
    std::string letters;
    for (const toolkit::MenuItem& row : monitor->Menu().Items()) {
        const std::string_view caption = row.caption;
        captions.emplace_back(caption);
        if (caption == "-") continue;
        const size_t amp = caption.find('&');
        ASSERT_LT(amp + 1, caption.size()) << caption << " has no access letter";
        const char letter = static_cast<char>(std::toupper(caption[amp + 1]));
        EXPECT_EQ(letters.find(letter), std::string::npos) << caption;
        letters += letter;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"&About...", "-", "&Show Details", "-",
                                                  "&Preferences...", "&Quit", "-", "&Cancel"}));

    // P in the open menu runs Preferences...
    int edits = 0;
    monitor->SetWindows(
        {.EditPrefs = [&](const MonitorSettings&) -> std::optional<MonitorSettings> {
            ++edits;
            return std::nullopt;
        }});
    const std::optional<RECT> menu =
        OpenMenuFromKeyboard(*monitor, [](HWND menu) { PostMessageW(menu, WM_CHAR, 'p', 0); });
    monitor->SetWindows({});
    ASSERT_TRUE(menu) << "no menu";
    EXPECT_EQ(edits, 1);
}

// From the keyboard the menu opens beside the strip, never over it, wherever the strip is pinned.
TEST_F(MonitorTest, TheMenuFromTheKeyboardNeverCoversTheStrip) {
    const struct {
        const char* name;
        std::map<std::string, std::string> stored;
    } cases[] = {
        {"free", {{"Left", "300"}, {"Top", "300"}}},
        {"top", {{"Left", "300"}, {"Top", "300"}, {"FixPos", "1"}, {"BarPos", "1"}}},
        {"right", {{"Left", "300"}, {"Top", "300"}, {"FixPos", "1"}, {"BarPos", "2"}}},
        {"bottom", {{"Left", "300"}, {"Top", "300"}, {"FixPos", "1"}, {"BarPos", "3"}}},
        {"left", {{"Left", "300"}, {"Top", "300"}, {"FixPos", "1"}, {"BarPos", "4"}}},
        {"bottom-right corner",
         {{"Left", "847"}, {"Top", "300"}, {"FixPos", "1"}, {"BarPos", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = {};
        store.values = c.stored;
        auto monitor = Start();
        monitor->Apply(monitor->Settings());  // on its edge, as OK and Apply put it
        const RECT strip{monitor->Left(), monitor->Top(), monitor->Left() + monitor->Width(),
                         monitor->Top() + monitor->Height()};
        const std::optional<RECT> menu = OpenMenuFromKeyboard(*monitor, [](HWND) { EndMenu(); });
        ASSERT_TRUE(menu) << "no menu";
        RECT both{};
        EXPECT_FALSE(IntersectRect(&both, &strip, &*menu))
            << "menu (" << menu->left << "," << menu->top << ")-(" << menu->right << ","
            << menu->bottom << ") over the strip (" << strip.left << "," << strip.top << ")-("
            << strip.right << "," << strip.bottom << ")";
        EXPECT_GE(menu->top, 0);
        EXPECT_LE(menu->bottom, GetSystemMetrics(SM_CYSCREEN));
    }
}

// A menu as it is shown: its rectangle, and the foreground window and the focus at that moment,
// seen by a hook on this thread's window procedures, which then ends the menu. (A focus event
// that the display sends late for an earlier change may close a menu before any timer sees it.)
struct ShownMenu {
    RECT rect{};
    HWND foreground = nullptr;
    HWND focus = nullptr;
};
std::optional<ShownMenu> g_shownMenu;

LRESULT CALLBACK SeeMenuShown(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && !g_shownMenu && sent->message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW)) {
        wchar_t name[16] = {};
        GetClassNameW(sent->hwnd, name, 16);
        if (lstrcmpW(name, L"#32768") == 0) {
            ShownMenu shown;
            GetWindowRect(sent->hwnd, &shown.rect);
            shown.foreground = GetForegroundWindow();
            shown.focus = GetFocus();
            g_shownMenu = shown;
            EndMenu();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The menu that `message` opens on the strip, or none.
std::optional<ShownMenu> MenuShownBy(TMorvane& strip, UINT message, WPARAM wParam, LPARAM lParam) {
    g_shownMenu.reset();
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, SeeMenuShown, nullptr, GetCurrentThreadId());
    SendMessageW(strip.Handle(), message, wParam, lParam);
    UnhookWindowsHookEx(hook);
    return g_shownMenu;
}

// ---- The menu's hot key: the stored value is the hot-key control's (the virtual key, Shift 1,
// Ctrl 2, Alt 4 above it); the strip's window hears of a press as WM_HOTKEY with id 1.

constexpr int32_t kCtrlShiftF11 = 0x037A;
constexpr int32_t kCtrlAltF12 = 0x067B;

// A hidden window of the test's own, as another program that wants a key.
class OtherWindow {
public:
    OtherWindow()
        : window_(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {}
    ~OtherWindow() {
        if (holds_) UnregisterHotKey(window_, 7);
        DestroyWindow(window_);
    }
    // Ctrl+Shift+F11 and Ctrl+Alt+F12 as the system takes them.
    static std::pair<UINT, UINT> Registration(int32_t hotKey) {
        if (hotKey == kCtrlShiftF11) return {MOD_CONTROL | MOD_SHIFT, VK_F11};
        return {MOD_CONTROL | MOD_ALT, VK_F12};
    }
    bool Hold(int32_t hotKey) {
        const auto [modifiers, key] = Registration(hotKey);
        holds_ = RegisterHotKey(window_, 7, modifiers, key);
        return holds_;
    }
    void LetGo() {
        if (holds_) UnregisterHotKey(window_, 7);
        holds_ = false;
    }
    // Whether the key is free: it can be held, and is given back at once.
    bool Free(int32_t hotKey) {
        const auto [modifiers, key] = Registration(hotKey);
        if (!RegisterHotKey(window_, 8, modifiers, key)) return false;
        UnregisterHotKey(window_, 8);
        return true;
    }

private:
    HWND window_;
    bool holds_ = false;
};

TEST_F(MonitorTest, TheHotKeyIsHeldFromApplyAndFollowsItsChanges) {
    OtherWindow other;
    std::optional<toolkit::Window<TMorvane>> monitor{Start()};
    EXPECT_TRUE(other.Free(kCtrlShiftF11)) << "none by default";
    MonitorSettings settings = (*monitor)->Settings();
    settings.HotKey = kCtrlShiftF11;
    (*monitor)->Apply(settings);
    EXPECT_FALSE(other.Free(kCtrlShiftF11)) << "held after Apply";
    (*monitor)->Apply(settings);
    EXPECT_FALSE(other.Free(kCtrlShiftF11)) << "still held after the same settings again";

    settings.HotKey = kCtrlAltF12;
    (*monitor)->Apply(settings);
    EXPECT_TRUE(other.Free(kCtrlShiftF11)) << "the old key given back";
    EXPECT_FALSE(other.Free(kCtrlAltF12)) << "the new key held";

    settings.HotKey = 0;
    (*monitor)->Apply(settings);
    EXPECT_TRUE(other.Free(kCtrlAltF12)) << "none: given back";

    settings.HotKey = kCtrlShiftF11;
    (*monitor)->Apply(settings);
    ASSERT_FALSE(other.Free(kCtrlShiftF11));
    monitor.reset();
    EXPECT_TRUE(other.Free(kCtrlShiftF11)) << "given back when the strip goes";
    EXPECT_TRUE(errors.messages.empty());
}

// A key another program holds is not held, and is no error; once free, it is held when applied.
TEST_F(MonitorTest, AKeyHeldElsewhereIsLeftSilently) {
    OtherWindow other;
    ASSERT_TRUE(other.Hold(kCtrlShiftF11));
    auto monitor = Start();
    MonitorSettings settings = monitor->Settings();
    settings.HotKey = kCtrlShiftF11;
    monitor->Apply(settings);
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(monitor->Settings().HotKey, kCtrlShiftF11) << "the setting is kept as chosen";
    other.LetGo();
    monitor->Apply(settings);
    EXPECT_FALSE(other.Free(kCtrlShiftF11)) << "held once free";
}

TEST_F(MonitorTest, HotKeyTakenSaysWhetherAnotherProgramHoldsTheKey) {
    OtherWindow other;
    ASSERT_TRUE(other.Hold(kCtrlAltF12));
    auto monitor = Start();
    MonitorSettings settings = monitor->Settings();
    settings.HotKey = kCtrlShiftF11;
    monitor->Apply(settings);
    const struct {
        const char* name;
        int32_t hotKey;
        bool taken;
    } cases[] = {
        {"held by another window", kCtrlAltF12, true},  {"the strip's own", kCtrlShiftF11, false},
        {"a free key (Ctrl+Shift+F10)", 0x0379, false}, {"none", 0, false},
        {"modifiers without a key", 0x0600, false},
    };
    for (const auto& c : cases) EXPECT_EQ(monitor->HotKeyTaken(c.hotKey), c.taken) << c.name;
    EXPECT_FALSE(other.Free(kCtrlShiftF11)) << "the strip's key still held after the questions";

    // Asking leaves a free key free, for the program that wants it.
    settings.HotKey = 0;
    monitor->Apply(settings);
    EXPECT_FALSE(monitor->HotKeyTaken(kCtrlShiftF11));
    EXPECT_TRUE(other.Free(kCtrlShiftF11));
}

// Pressed anywhere, the key brings the strip forward with the focus and opens the menu where
// Shift+F10 opens it: at the strip's left edge, below it. A hidden strip stays hidden, and the
// menu opens at its place all the same.
TEST_F(MonitorTest, TheHotKeyOpensTheMenuBesideTheStripWithTheFocus) {
    store.values = {{"Left", "300"}, {"Top", "300"}};
    auto monitor = Start();
    MonitorSettings settings = monitor->Settings();
    settings.HotKey = kCtrlShiftF11;
    monitor->Apply(settings);
    const HWND strip = monitor->Handle();
    const HWND elsewhere = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_POPUP | WS_VISIBLE, 600,
                                           600, 50, 50, nullptr, nullptr, nullptr, nullptr);
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        SetForegroundWindow(elsewhere);
        ShowWindow(strip, hidden ? SW_HIDE : SW_SHOWNA);
        ASSERT_EQ(GetForegroundWindow(), elsewhere);
        const std::optional<ShownMenu> menu =
            MenuShownBy(*monitor, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, VK_F11));
        ASSERT_TRUE(menu) << "no menu";
        EXPECT_EQ(menu->rect.left, 300);
        EXPECT_EQ(menu->rect.top, 321);
        EXPECT_EQ(menu->foreground, strip);
        if (!hidden) {
            EXPECT_EQ(menu->focus, strip);
        }
        EXPECT_EQ(IsWindowVisible(strip) != FALSE, !hidden);
    }
    DestroyWindow(elsewhere);
}

// While a modal window of the program is open (the strip disabled), a press opens no menu.
TEST_F(MonitorTest, TheHotKeyOpensNoMenuWhileTheStripIsDisabled) {
    auto monitor = Start();
    EnableWindow(monitor->Handle(), FALSE);
    const std::optional<ShownMenu> menu = MenuShownBy(*monitor, WM_HOTKEY, 1, 0);
    EnableWindow(monitor->Handle(), TRUE);
    EXPECT_FALSE(menu);
}

TEST_F(MonitorTest, SessionEndBeforeTheSettingsAreReadWritesNothing) {
    int queries = 0;
    store.onRead = [&] {
        // The user logs off while the strip is still starting.
        if (queries++ == 0) {
            HWND strip = FindWindowW(L"TMorvane", nullptr);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(SendMessageW(strip, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        }
    };
    auto monitor = Start();
    EXPECT_GT(queries, 0);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(MonitorTest, SessionEndStoresTheSettings) {
    auto monitor = Start();
    EXPECT_EQ(SendMessageW(monitor->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(store.writes.size(), test::kWrittenNames.size());
    SendMessageW(monitor->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace morvane
