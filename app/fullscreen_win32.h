// The full-screen rule on the system: the foreground window's facts, and the watch that hides the
// strip while another program runs full screen on its monitor.
#pragma once

#include <windows.h>

#include <optional>

#include "app/fullscreen.h"

namespace morvane {

// The system's foreground window. Windows of `ownProcess` are the strip's own (by default this
// process's); tests give another so that a window of their own counts.
class Win32Foreground : public ForegroundSource {
public:
    explicit Win32Foreground(DWORD ownProcess = GetCurrentProcessId()) : ownProcess_(ownProcess) {}
    std::optional<ForegroundFacts> Foreground(uintptr_t strip) override;

private:
    DWORD ownProcess_;
};

// While the rule is on, looks at the foreground window at each change of it (an event hook) and
// every FullScreenRule::kPollMs (a timer of the strip's window), and hides the strip while a
// program runs full screen on its monitor, showing it again when that ends. Hiding keeps the
// window as it is: its place, its style, the tray icon.
class FullScreenWatch {
public:
    static constexpr UINT_PTR kTimerId = 0x4D46;

    explicit FullScreenWatch(ForegroundSource& source) : source_(source) {}
    ~FullScreenWatch() { Stop(); }
    FullScreenWatch(const FullScreenWatch&) = delete;
    FullScreenWatch& operator=(const FullScreenWatch&) = delete;

    // HideFullScreen for the strip's window `strip`: on, the watch runs (its first look at the
    // next poll, once the strip is shown); off, it stops and a hidden strip shows again.
    void SetEnabled(HWND strip, bool enabled);
    // Before the strip's window goes: the timer and the hook stop.
    void Stop();
    // The strip's WM_TIMER: true when it was the watch's, which has then looked.
    bool Timer(WPARAM id);
    // A look at the foreground window now.
    void Look();
    bool Hidden() const { return rule_.Hidden(); }

private:
    static void CALLBACK ForegroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window,
                                           LONG object, LONG child, DWORD thread, DWORD time);
    void Carry(FullScreenRule::Change change);

    ForegroundSource& source_;
    FullScreenRule rule_;
    HWND strip_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    bool timing_ = false;
    FullScreenWatch* next_ = nullptr;  // the thread's running watches, which the hook tells
};

}  // namespace morvane
