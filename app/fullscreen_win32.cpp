#include "app/fullscreen_win32.h"

#include "toolkit/text.h"

namespace morvane {
namespace {

// The running watches: the hook's procedure is told no watch, so it tells each of them. All of
// them live on the interface thread.
FullScreenWatch* g_watches = nullptr;

ScreenRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

std::optional<ForegroundFacts> Win32Foreground::Foreground(uintptr_t strip) {
    const HWND window = GetForegroundWindow();
    if (!window) return std::nullopt;
    ForegroundFacts facts;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    facts.OwnProcess = process == ownProcess_;
    if (facts.OwnProcess) return facts;  // never counts: nothing more to ask
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    facts.Visible = (style & WS_VISIBLE) != 0;
    facts.Minimized = (style & WS_MINIMIZE) != 0;
    facts.Maximized = (style & WS_MAXIMIZE) != 0;
    facts.Captioned = (style & WS_CAPTION) == WS_CAPTION;
    // Its style alone keeps it from counting: no place or monitor to ask.
    if (!facts.Visible || facts.Minimized || (facts.Maximized && facts.Captioned)) return facts;
    RECT rect{};
    GetWindowRect(window, &rect);
    facts.Window = FromRect(rect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(reinterpret_cast<HWND>(strip), MONITOR_DEFAULTTONEAREST),
                    &monitor);
    facts.Monitor = FromRect(monitor.rcMonitor);
    if (!Covers(facts.Window, facts.Monitor)) return facts;  // its class cannot make it count
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    facts.ClassName = toolkit::Narrow(std::wstring_view(name, length > 0 ? length : 0));
    return facts;
}

void FullScreenWatch::SetEnabled(HWND strip, bool enabled) {
    strip_ = strip;
    Carry(rule_.SetEnabled(enabled));
    if (!enabled) {
        Stop();
        return;
    }
    if (!timing_) timing_ = SetTimer(strip_, kTimerId, FullScreenRule::kPollMs, nullptr) != 0;
    if (!hook_) {
        hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                &ForegroundChanged, 0, 0, WINEVENT_OUTOFCONTEXT);
        if (hook_) {
            next_ = g_watches;
            g_watches = this;
        }
    }
}

void FullScreenWatch::Stop() {
    if (timing_ && strip_) KillTimer(strip_, kTimerId);
    timing_ = false;
    if (!hook_) return;
    UnhookWinEvent(hook_);
    hook_ = nullptr;
    for (FullScreenWatch** at = &g_watches; *at; at = &(*at)->next_) {
        if (*at == this) {
            *at = next_;
            break;
        }
    }
    next_ = nullptr;
}

bool FullScreenWatch::Timer(WPARAM id) {
    if (id != kTimerId) return false;
    Look();
    return true;
}

void FullScreenWatch::Look() {
    if (!rule_.Enabled() || !strip_) return;
    const bool fullScreen =
        IsFullScreenProgram(source_.Foreground(reinterpret_cast<uintptr_t>(strip_)));
    Carry(rule_.Seen(fullScreen));
    // A strip shown by someone else meanwhile (the program's start shows its main window) is
    // hidden again while the program stays full screen.
    if (rule_.Hidden() && IsWindowVisible(strip_)) ShowWindow(strip_, SW_HIDE);
}

void FullScreenWatch::Carry(FullScreenRule::Change change) {
    if (!strip_) return;
    if (change == FullScreenRule::Change::Hide) ShowWindow(strip_, SW_HIDE);
    if (change == FullScreenRule::Change::Show) ShowWindow(strip_, SW_SHOWNOACTIVATE);
}

void CALLBACK FullScreenWatch::ForegroundChanged(HWINEVENTHOOK hook, DWORD, HWND, LONG, LONG, DWORD,
                                                 DWORD) {
    for (FullScreenWatch* watch = g_watches; watch; watch = watch->next_)
        if (watch->hook_ == hook) watch->Look();
}

}  // namespace morvane
