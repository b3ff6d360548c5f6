#include "app/fullscreen.h"

#include <array>

#include "base/ascii.h"

namespace morvane {
namespace {

constexpr std::array<std::string_view, 13> kShellClasses = {
    "Progman",                     // the desktop
    "WorkerW",                     // the desktop's wallpaper and icons behind it
    "#32769",                      // the desktop window itself
    "Shell_TrayWnd",               // the taskbar
    "Shell_SecondaryTrayWnd",      // the taskbar on another monitor
    "DV2ControlHost",              // the start menu (Windows 7)
    "ImmersiveLauncher",           // the start screen (Windows 8)
    "Windows.UI.Core.CoreWindow",  // the start menu, search and the action centre (Windows 10, 11)
    "MultitaskingViewFrame",       // the task switcher
    "XamlExplorerHostIslandWindow",
    "ForegroundStaging",         // the shell's stand-in while windows change places
    "TaskListThumbnailWnd",      // the taskbar's previews
    "NotifyIconOverflowWindow",  // the notification area's overflow
};

}  // namespace

bool IsShellWindowClass(std::string_view className) {
    for (std::string_view shell : kShellClasses)
        if (SameAsciiLetters(className, shell)) return true;
    return false;
}

bool Covers(const ScreenRect& window, const ScreenRect& monitor) {
    return window.Left <= monitor.Left && window.Top <= monitor.Top &&
           window.Right >= monitor.Right && window.Bottom >= monitor.Bottom &&
           monitor.Left < monitor.Right && monitor.Top < monitor.Bottom;
}

bool IsFullScreenProgram(const std::optional<ForegroundFacts>& foreground) {
    if (!foreground) return false;
    const ForegroundFacts& f = *foreground;
    if (f.OwnProcess || !f.Visible || f.Minimized) return false;
    if (f.Maximized && f.Captioned) return false;
    if (IsShellWindowClass(f.ClassName)) return false;
    return Covers(f.Window, f.Monitor);
}

FullScreenRule::Change FullScreenRule::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && hidden_) {
        hidden_ = false;
        return Change::Show;
    }
    return Change::None;
}

FullScreenRule::Change FullScreenRule::Seen(bool fullScreen) {
    const bool hide = enabled_ && fullScreen;
    if (hide == hidden_) return Change::None;
    hidden_ = hide;
    return hide ? Change::Hide : Change::Show;
}

}  // namespace morvane
