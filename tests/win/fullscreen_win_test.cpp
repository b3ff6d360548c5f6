// The strip out of a full-screen program's way, translucent and letting clicks through: the
// monitor on fakes, the foreground window the system's, against a full-screen window of the
// test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/fullscreen_win32.h"
#include "app/monitor_win32.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/program_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/window.h"

namespace morvane {
namespace {

using test::PumpUntil;

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of the test's own, as a full-screen program makes it: a pop-up the size of the
// screen, shown and made the foreground window.
class TestWindow {
public:
    explicit TestWindow(RECT rect) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MorvaneTestFullScreen";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"full screen", WS_POPUP, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
    }
    ~TestWindow() {
        if (window_) DestroyWindow(window_);
    }
    HWND get() const { return window_; }
    void Destroy() {
        DestroyWindow(window_);
        window_ = nullptr;
    }

private:
    HWND window_ = nullptr;
};

RECT Screen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

class FullScreenTest : public ::testing::Test {
protected:
    // The monitor shown, its foreground port the system's with `own` as the strip's process.
    toolkit::Window<TMorvane> Start(Win32Foreground& foreground) {
        MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
        ports.foreground = &foreground;
        auto monitor = test::StartMonitor(std::move(ports));
        monitor->Show();
        return monitor;
    }
    bool Visible(TMorvane& monitor) { return IsWindowVisible(monitor.Handle()) != FALSE; }

    test::ErrorsCaught errors;
    test::FakeStore store;
    test::FakeMemory memory;
    test::FakeFiles files;
    Win32TrayShell tray;
    // Every process but none: the test's own windows count as another program's.
    Win32Foreground others{0};
};

// The foreground port against the system: the test's window as it is, and as the strip's own.
TEST_F(FullScreenTest, TheForegroundWindowsFactsFromTheSystem) {
    auto monitor = Start(others);
    const TestWindow full(Screen());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == full.get(); }));
    const auto strip = reinterpret_cast<uintptr_t>(monitor->Handle());
    const std::optional<ForegroundFacts> facts = others.Foreground(strip);
    ASSERT_TRUE(facts);
    const RECT screen = Screen();
    EXPECT_EQ(facts->Window.Right, screen.right);
    EXPECT_EQ(facts->Window.Bottom, screen.bottom);
    EXPECT_EQ(facts->Monitor.Right, screen.right);
    EXPECT_EQ(facts->Monitor.Bottom, screen.bottom);
    EXPECT_EQ(facts->ClassName, "MorvaneTestFullScreen");
    EXPECT_FALSE(facts->OwnProcess);
    EXPECT_TRUE(facts->Visible);
    EXPECT_FALSE(facts->Captioned);
    EXPECT_TRUE(IsFullScreenProgram(facts));

    Win32Foreground own;  // this process's windows are the strip's own: they never count
    const std::optional<ForegroundFacts> ownFacts = own.Foreground(strip);
    ASSERT_TRUE(ownFacts);
    EXPECT_TRUE(ownFacts->OwnProcess);
    EXPECT_FALSE(IsFullScreenProgram(ownFacts));
}

// Hidden while the window covers the screen, back when it is gone or no longer covers it; the
// place, the settings and the tray icon kept.
TEST_F(FullScreenTest, HidesUnderAFullScreenWindowAndComesBack) {
    auto monitor = Start(others);
    ASSERT_TRUE(PumpUntil([&] { return monitor->Tray().ShowIcon(); }));
    monitor->Apply([&] {
        MonitorSettings s = monitor->Settings();
        s.NoMove = 1;
        return s;
    }());
    const Position place = monitor->CurrentPosition();
    const MonitorSettings settings = monitor->Settings();
    ASSERT_EQ(settings.HideFullScreen, 1);  // on by default
    ASSERT_TRUE(Visible(*monitor));

    {
        TestWindow full(Screen());
        EXPECT_TRUE(PumpUntil([&] { return !Visible(*monitor); }));
        EXPECT_TRUE(monitor->Tray().ShowIcon());
        // Not the whole screen: back.
        SetWindowPos(full.get(), nullptr, 0, 0, Screen().right, Screen().bottom - 1,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(PumpUntil([&] { return Visible(*monitor); }));
        // The whole screen again, then gone.
        SetWindowPos(full.get(), nullptr, 0, 0, Screen().right, Screen().bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(PumpUntil([&] { return !Visible(*monitor); }));
        full.Destroy();
        EXPECT_TRUE(PumpUntil([&] { return Visible(*monitor); }));
    }
    EXPECT_EQ(monitor->CurrentPosition(), place);
    EXPECT_EQ(monitor->Settings().NoMove, 1);
    EXPECT_TRUE(monitor->Tray().ShowIcon());
    EXPECT_TRUE(errors.messages.empty());
}

// Turned off while hidden, the strip shows at once; off, a full-screen window leaves it alone.
TEST_F(FullScreenTest, TurnedOffTheStripShowsAtOnceAndStays) {
    auto monitor = Start(others);
    const TestWindow full(Screen());
    ASSERT_TRUE(PumpUntil([&] { return !Visible(*monitor); }));
    MonitorSettings off = monitor->Settings();
    off.HideFullScreen = 0;
    monitor->Apply(off);
    EXPECT_TRUE(Visible(*monitor));
    // A look while it is off (the watch's poll, as the timer delivers it): the strip stays.
    SetForegroundWindow(full.get());
    SendMessageW(monitor->Handle(), WM_TIMER, FullScreenWatch::kTimerId, 0);
    EXPECT_TRUE(Visible(*monitor));
    off.HideFullScreen = 1;
    monitor->Apply(off);
    EXPECT_TRUE(PumpUntil([&] { return !Visible(*monitor); }));
}

// The strip's own windows never hide it.
TEST_F(FullScreenTest, AFullScreenWindowOfItsOwnProcessDoesNotCount) {
    test::FakeForeground foreground;
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.foreground = &foreground;
    auto monitor = test::StartMonitor(std::move(ports));
    monitor->Show();
    ForegroundFacts facts;
    facts.Window = {0, 0, Screen().right, Screen().bottom};
    facts.Monitor = facts.Window;
    facts.ClassName = "GameWindow";
    facts.OwnProcess = true;
    foreground.facts = facts;
    const int looks = foreground.looks;
    ASSERT_TRUE(PumpUntil([&] { return foreground.looks > looks + 1; }));
    EXPECT_TRUE(Visible(*monitor));
    foreground.facts->OwnProcess = false;  // another program's
    EXPECT_TRUE(PumpUntil([&] { return !Visible(*monitor); }));
    foreground.facts->ClassName = "WorkerW";  // the desktop's
    EXPECT_TRUE(PumpUntil([&] { return Visible(*monitor); }));
}

// A sample never looks at the foreground window: the ticks make the same calls as before.
TEST_F(FullScreenTest, ASampleDoesNotLookAtTheForeground) {
    test::FakeForeground foreground;
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.foreground = &foreground;
    auto monitor = test::StartMonitor(std::move(ports));
    const int looks = foreground.looks;
    for (int i = 0; i < 100; ++i) test::Tick(*monitor);
    memory.status.AvailPhys /= 2;
    test::Tick(*monitor);
    EXPECT_EQ(foreground.looks, looks);
}

// The screen's pixels under the strip, 0x00RRGGBB row by row.
std::vector<uint32_t> ScreenPixels(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW);
    RECT r;
    GetWindowRect(window, &r);
    HDC screen = GetDC(nullptr);
    std::vector<uint32_t> pixels = test::Pixels(screen, r);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Layered only while translucent or letting clicks through, with the alpha of the opacity; back
// to a plain window at 100 % without clicks through; the frame on the screen all along.
TEST_F(FullScreenTest, TheStylesAndAlphaOfOpacityAndClickThrough) {
    test::FakeForeground foreground;
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.foreground = &foreground;
    auto monitor = test::StartMonitor(std::move(ports));
    monitor->Show();
    const HWND strip = monitor->Handle();
    constexpr LONG kBoth = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    ASSERT_EQ(GetWindowLongW(strip, GWL_EXSTYLE) & kBoth, 0);  // the defaults: a plain window
    const struct {
        int32_t opacity, clickThrough;
        LONG exStyle;
        BYTE alpha;
    } cases[] = {
        {50, 0, WS_EX_LAYERED, 128},
        {20, 0, WS_EX_LAYERED, 51},
        {100, 1, kBoth, 255},
        {60, 1, kBoth, 153},
        {100, 0, 0, 0},
        {99, 0, WS_EX_LAYERED, 252},
        {100, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MonitorSettings s = monitor->Settings();
        s.Opacity = c.opacity;
        s.ClickThrough = c.clickThrough;
        monitor->Apply(s);
        const LONG exStyle = GetWindowLongW(strip, GWL_EXSTYLE);
        EXPECT_EQ(exStyle & kBoth, c.exStyle) << c.opacity << "/" << c.clickThrough;
        EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
        if (c.exStyle) {
            BYTE alpha = 0;
            DWORD flags = 0;
            ASSERT_TRUE(GetLayeredWindowAttributes(strip, nullptr, &alpha, &flags));
            EXPECT_EQ(alpha, c.alpha) << c.opacity << "/" << c.clickThrough;
            EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
        }
        // Painted from its frame, layered or not. Wine on a display without compositing shows a
        // layered window's pixels unblended, a moment after they are painted.
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(strip) == monitor->Frame().pixels; }))
            << c.opacity << "/" << c.clickThrough;
    }
    EXPECT_TRUE(errors.messages.empty());
}

}  // namespace
}  // namespace morvane
