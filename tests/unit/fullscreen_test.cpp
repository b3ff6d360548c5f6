/*
 * Checks three decisions on made-up facts instead of real windows: whether the foreground window
 * counts as a full-screen program, when the strip hides or comes back because of one, and how
 * opacity and click-through settings become window attributes. The first is a question about a
 * single set of facts, with no memory between calls. Its yes or no is what the rule's Seen takes,
 * and the rule does keep state, so the order of calls in its tests matters.
 */
#include "app/fullscreen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/translucency.h"

namespace morvane {
namespace {

// Left, top, right, bottom, with right and bottom one past the last pixel: the second monitor
// starts at 1920, exactly where the first ends, and is 1280 by 1024.
constexpr ScreenRect kMonitor{0, 0, 1920, 1080};
constexpr ScreenRect kSecond{1920, 0, 3200, 1024};  // a second monitor, right of the first

// Sets only the rectangle, monitor and class, so cases that expect true also rely on the defaults
// of the other facts. Monitor is kMonitor wherever the window lies; a test for another monitor
// must replace it.
ForegroundFacts Window(ScreenRect rect, std::string className = "GameWindow") {
    ForegroundFacts f;
    f.Window = rect;
    f.Monitor = kMonitor;
    f.ClassName = std::move(className);
    return f;
}

TEST(FullScreen, AWindowCoveringTheWholeMonitorCounts) {
    const struct {
        ScreenRect window;
        bool fullScreen;
    } cases[] = {
        {{0, 0, 1920, 1080}, true},    // exactly the monitor
        {{-8, -8, 1928, 1088}, true},  // beyond it on every side
        {{0, 0, 3200, 1080}, true},    // across both monitors
        {{0, 0, 1920, 1040}, false},   // the work area above a taskbar
        {{1, 0, 1920, 1080}, false},   // one column short
        {{0, 0, 1919, 1080}, false},    {{0, 1, 1920, 1080}, false}, {{0, 0, 1920, 1079}, false},
        {{1920, 0, 3200, 1024}, false},  // full screen on the other monitor
        {{100, 100, 900, 700}, false},
    };
    // A window counts when it reaches or passes all four monitor edges. The four rows that are one
    // pixel short each miss a different edge, so dropping any one comparison fails a row.
    for (const auto& c : cases) {
        EXPECT_EQ(IsFullScreenProgram(Window(c.window)), c.fullScreen)
            << c.window.Left << "," << c.window.Top << "," << c.window.Right << ","
            << c.window.Bottom;
    }
    // The bottom, 1024, would fall short of the first monitor's 1080, so this passes only when
    // measured against the window's own monitor.
    ForegroundFacts onSecond = Window(kSecond);
    onSecond.Monitor = kSecond;
    EXPECT_TRUE(IsFullScreenProgram(onSecond));  // the strip on the second monitor
}

TEST(FullScreen, TheShellAndTheStripsOwnProcessNeverCount) {
    for (const char* shell :
         {"Progman", "WorkerW", "workerw", "#32769", "Shell_TrayWnd", "SHELL_TRAYWND",
          "Shell_SecondaryTrayWnd", "Windows.UI.Core.CoreWindow", "MultitaskingViewFrame"}) {
        // The mixed spellings require a comparison that ignores case. The window covers the
        // monitor exactly, so only its class can rule it out.
        EXPECT_TRUE(IsShellWindowClass(shell)) << shell;
        EXPECT_FALSE(IsFullScreenProgram(Window(kMonitor, shell))) << shell;
    }
    // The whole name must match: a longer name, a mere prefix and an empty one are not the
    // shell's.
    for (const char* other : {"GameWindow", "Progman2", "Worker", "", "Chrome_WidgetWin_1"})
        EXPECT_FALSE(IsShellWindowClass(other)) << other;

    ForegroundFacts own = Window(kMonitor);
    own.OwnProcess = true;
    EXPECT_FALSE(IsFullScreenProgram(own));
    EXPECT_FALSE(IsFullScreenProgram(std::nullopt));  // no foreground window
}

TEST(FullScreen, HiddenMinimisedAndMaximisedCaptionedWindowsDoNotCount) {
    const struct {
        bool visible, minimized, maximized, captioned;
        bool fullScreen;
    } cases[] = {
        {true, false, false, false, true},
        {false, false, false, false, false},
        {true, true, false, false, false},
        {true, false, true, true, false},  // an ordinary window maximised
        {true, false, true, false, true},  // maximised without a title bar
        {true, false, false, true, true},  // a captioned window sized over the monitor
    };
    for (const auto& c : cases) {
        // The rectangle passes every edge by 8 pixels, so the flags alone decide each row.
        ForegroundFacts f = Window({-8, -8, 1928, 1088});
        f.Visible = c.visible;
        f.Minimized = c.minimized;
        f.Maximized = c.maximized;
        f.Captioned = c.captioned;
        EXPECT_EQ(IsFullScreenProgram(f), c.fullScreen)
            << c.visible << c.minimized << c.maximized << c.captioned;
    }
}

using Change = FullScreenRule::Change;

TEST(FullScreenRule, HidesWhileAProgramIsFullScreenAndShowsWhenItEnds) {
    FullScreenRule rule;
    EXPECT_EQ(rule.SetEnabled(true), Change::None);
    const struct {
        bool fullScreen;
        Change change;
        bool hidden;
    } steps[] = {
        {false, Change::None, false}, {true, Change::Hide, true},   {true, Change::None, true},
        {false, Change::Show, false}, {false, Change::None, false}, {true, Change::Hide, true},
    };
    // One rule runs through all steps, so each result depends on those before it. Seen reports
    // only a transition: a second true in a row gives None while the strip stays hidden.
    for (const auto& s : steps) {
        EXPECT_EQ(rule.Seen(s.fullScreen), s.change) << s.fullScreen;
        EXPECT_EQ(rule.Hidden(), s.hidden);
    }
}

TEST(FullScreenRule, OffNeverHidesAndTurningItOffShowsAHiddenStrip) {
    FullScreenRule rule;
    EXPECT_EQ(rule.Seen(true), Change::None);  // off until taken over
    EXPECT_FALSE(rule.Hidden());
    rule.SetEnabled(true);
    EXPECT_EQ(rule.Seen(true), Change::Hide);
    EXPECT_EQ(rule.SetEnabled(false), Change::Show);
    EXPECT_FALSE(rule.Hidden());
    EXPECT_EQ(rule.Seen(true), Change::None);
    EXPECT_EQ(rule.SetEnabled(false), Change::None);
    // The full-screen look taken while off left nothing pending, so enabling does not hide by
    // itself; the next Seen does.
    EXPECT_EQ(rule.SetEnabled(true), Change::None);  // shown until the next look
    EXPECT_EQ(rule.Seen(true), Change::Hide);
}

TEST(Translucency, LayeredOnlyWhenTranslucentOrClickThrough) {
    const struct {
        int32_t opacity, clickThrough;
        Translucency expected;
    } cases[] = {
        {100, 0, {false, false, 255}},                             // the default: a plain window
        {99, 0, {true, false, 252}},                               // 99 % of 255 = 252.45
        {50, 0, {true, false, 128}},                               // 127.5 rounds up
        {20, 0, {true, false, 51}},    {5, 0, {true, false, 51}},  // below the range: 20 %
        {-1, 0, {true, false, 51}},    {250, 0, {false, false, 255}},  // above it: 100 %
        {100, 1, {true, true, 255}},                                   // clicks through, opaque
        {60, 1, {true, true, 153}},    {100, -7, {true, true, 255}},   // any nonzero value is on
    };
    // Opacity is first limited to 20 to 100, then scaled to 255 and rounded: 60 gives 153, and 5
    // becomes 20, giving 51. Click-through needs a layered window even at alpha 255.
    for (const auto& c : cases) {
        MonitorSettings s;
        s.Opacity = c.opacity;
        s.ClickThrough = c.clickThrough;
        const Translucency t = TranslucencyFor(s);
        EXPECT_EQ(t.Layered, c.expected.Layered) << c.opacity << "/" << c.clickThrough;
        EXPECT_EQ(t.ClickThrough, c.expected.ClickThrough) << c.opacity << "/" << c.clickThrough;
        EXPECT_EQ(t.Alpha, c.expected.Alpha) << c.opacity << "/" << c.clickThrough;
    }
    EXPECT_EQ(TranslucencyFor(MonitorSettings{}), (Translucency{false, false, 255}));
}

}  // namespace
}  // namespace morvane
