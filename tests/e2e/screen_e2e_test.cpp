// End-to-end tests of the strip out of a full-screen program's way, translucent and letting
// clicks through: the real morvane.exe beside windows of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/e2e/driver.h"
#include "tests/e2e/program_test.h"

using namespace e2e;

namespace {

int g_clicks = 0;  // left presses that reached the test's window

LRESULT CALLBACK TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ++g_clicks;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of the test's own: a pop-up at `rect`, shown, made the foreground window if asked.
class TestWindow {
public:
    TestWindow(RECT rect, bool foreground) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = TestProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MorvaneE2eWindow";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"test", WS_POPUP, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        ShowWindow(window_, foreground ? SW_SHOW : SW_SHOWNOACTIVATE);
        if (foreground) SetForegroundWindow(window_);
    }
    ~TestWindow() { Destroy(); }
    HWND get() const { return window_; }
    void Destroy() {
        if (window_) DestroyWindow(window_);
        window_ = nullptr;
    }

private:
    HWND window_ = nullptr;
};

// Waits for `done`, handling the test's own windows' messages meanwhile.
bool pumping_until(const std::function<bool()>& done, Millis timeout = kWait) {
    return wait_until(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return done();
        },
        timeout);
}

class Screen : public ProgramTest {
protected:
};

// Under a full-screen window of another program the strip hides, keeping its place and its tray
// icon, and it comes back once that window is gone.
TEST_F(Screen, TheStripHidesUnderAFullScreenWindowAndComesBack) {
    const size_t iconsBefore = tray_icons().size();
    HWND strip = start({{L"Top", L"200"}, {L"Left", L"300"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(wait_until([&] { return tray_icons().size() == iconsBefore + 1; }));
    const RECT before = window_rect(strip);
    {
        TestWindow full({0, 0, kScreenW, kScreenH}, true);
        EXPECT_TRUE(pumping_until([&] { return !IsWindowVisible(strip); }))
            << "the strip stays over a full-screen window";
        EXPECT_EQ(tray_icons().size(), iconsBefore + 1) << "the tray icon went with the strip";
        DWORD_PTR answer = 0;  // the hidden strip still answers
        EXPECT_TRUE(SendMessageTimeoutW(strip, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
        // Not covering the whole screen any more: back.
        SetWindowPos(full.get(), nullptr, 0, 0, kScreenW / 2, kScreenH, SWP_NOZORDER);
        EXPECT_TRUE(pumping_until([&] { return IsWindowVisible(strip) != FALSE; }))
            << "the strip stays hidden beside a window that no longer covers the screen";
        SetWindowPos(full.get(), nullptr, 0, 0, kScreenW, kScreenH, SWP_NOZORDER);
        EXPECT_TRUE(pumping_until([&] { return !IsWindowVisible(strip); }));
        full.Destroy();
        EXPECT_TRUE(pumping_until([&] { return IsWindowVisible(strip) != FALSE; }))
            << "the strip does not come back after the full-screen window";
    }
    const RECT after = window_rect(strip);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_TRUE(program_->close());
    const auto stored = read_settings();
    EXPECT_EQ(stored.at(L"Top").text, L"200");
    EXPECT_EQ(stored.at(L"Left").text, L"300");
}

// A translucent strip is a layered window with the alpha of its opacity, still showing its
// picture; a click-through one lets a click reach the window below it.
TEST_F(Screen, ATranslucentStripIsLayeredAndStillShowsItsPicture) {
    HWND strip = start({{L"Opacity", L" 50"}});
    ASSERT_NE(strip, nullptr);
    const LONG ex = GetWindowLongW(strip, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(strip, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);  // 50 % of 255, rounded
    EXPECT_EQ(flags, DWORD(LWA_ALPHA));
    // The built-in picture's outline and panel (a display without compositing shows a layered
    // window unblended).
    const RECT r = window_rect(strip);
    EXPECT_TRUE(wait_until([&] {
        const Shot shot(r);
        return shot.at(0, 0) == 0x000000 && shot.at(100, 3) == 0xDEDFDE;
    }));
}

TEST_F(Screen, AClickThroughStripLetsTheClickReachTheWindowBelow) {
    HWND strip =
        start({{L"ClickThrough", L" 1"}, {L"Aot", L"1"}, {L"Top", L"100"}, {L"Left", L"100"}});
    ASSERT_NE(strip, nullptr);
    const LONG ex = GetWindowLongW(strip, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT);
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(strip, nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 255);  // opaque at 100 %
    const RECT r = window_rect(strip);
    TestWindow below({r.left - 20, r.top - 20, r.right + 20, r.bottom + 20}, false);
    EXPECT_TRUE(pumping_until([&] { return IsWindowVisible(below.get()) != FALSE; }));
    const POINT at = centre_of(strip);
    g_clicks = 0;
    click(at.x, at.y);
    EXPECT_TRUE(pumping_until([&] { return g_clicks == 1; }))
        << "the click did not reach the window below the strip";
    EXPECT_TRUE(program_->ping());
    EXPECT_EQ(find_menu(program_->pid()), nullptr);
}

}  // namespace
