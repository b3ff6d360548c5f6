// Out of a full-screen program's way: whether the foreground window covers the strip's monitor,
// which windows never count, and when the strip hides and shows again. Standard C++ only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/placement.h"

namespace morvane {

// The foreground window as the rule sees it, beside the monitor the strip is on.
struct ForegroundFacts {
    ScreenRect Window;        // its rectangle on the screen
    ScreenRect Monitor;       // the whole of the strip's monitor (not only its work area)
    std::string ClassName;    // its window class
    bool OwnProcess = false;  // it belongs to the strip's own process
    bool Visible = true;
    bool Minimized = false;
    bool Maximized = false;
    bool Captioned = false;  // it has a title bar
};

// What the rule asks of the system: the foreground window, if any, beside the monitor of the
// strip's window `strip` (a window handle as an integer).
class ForegroundSource {
public:
    virtual ~ForegroundSource() = default;
    virtual std::optional<ForegroundFacts> Foreground(uintptr_t strip) = 0;
};

// The desktop's and the shell's own windows (the desktop, its wallpaper workers, the taskbars,
// the start menu, the task switcher), by class, its letter case folded: they never count as a
// full-screen program.
bool IsShellWindowClass(std::string_view className);

// Whether `window` covers all of `monitor`.
bool Covers(const ScreenRect& window, const ScreenRect& monitor);

// Whether the foreground window is a program running full screen on the strip's monitor: a
// visible, unminimised window of another process, not the shell's, that covers the whole monitor.
// A maximised window with a title bar is an ordinary window, whatever it covers (its frame lies
// beyond the monitor's edges where no taskbar is).
bool IsFullScreenProgram(const std::optional<ForegroundFacts>& foreground);

// The strip's state under the rule. The watch looks at the foreground window while the rule is
// on, at each change of the foreground and every kPollMs besides (a window can go full screen, or
// leave it, without another window coming to the front), so the strip comes back within that.
class FullScreenRule {
public:
    static constexpr uint32_t kPollMs = 500;
    static_assert(kPollMs < 1000, "the strip comes back within a second");

    enum class Change { None, Hide, Show };

    // HideFullScreen taken over: off, a hidden strip shows again at once.
    Change SetEnabled(bool enabled);
    // A look at the foreground: whether a program runs full screen on the strip's monitor.
    Change Seen(bool fullScreen);

    bool Enabled() const { return enabled_; }
    // Whether the strip is hidden by the rule.
    bool Hidden() const { return hidden_; }

private:
    bool enabled_ = false;
    bool hidden_ = false;
};

}  // namespace morvane
