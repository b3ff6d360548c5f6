// A timer whose worker thread waits out the interval and posts each tick to the interface thread,
// waiting until it has been handled: ticks never overlap and never pile up, and they go on while a
// modal window or a menu runs its own message loop. A tick is handled only where messages are
// dispatched from the queue (a message loop, or HandlePendingTick), never inside a wait of the
// interface thread that only lets sent messages through (a call to the shell, COM, another
// thread's window).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "base/callback.h"
#include "toolkit/handles.h"

namespace morvane::toolkit {

class SuperTimer {
public:
    SuperTimer();  // on the interface thread, which receives the ticks
    ~SuperTimer();
    SuperTimer(const SuperTimer&) = delete;
    SuperTimer& operator=(const SuperTimer&) = delete;

    // Milliseconds between ticks; 0 switches the timer off.
    uint16_t Interval() const { return interval_; }
    void SetInterval(uint16_t interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    Callback<void()> OnTimer;

    // Handles the oldest tick of this thread's timers that waits in its queue, and no other
    // message: for a long step that dispatches no messages but is to keep the ticks going.
    static void HandlePendingTick();

private:
    LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI Run(void* self);
    void Loop() noexcept;
    void Wake() { SetEvent(wake_.get()); }

    std::atomic<uint16_t> interval_{0};
    std::atomic<bool> enabled_{false};
    std::atomic<bool> stopping_{false};
    KernelHandle wake_;
    KernelHandle handled_;  // set by the window once it has had the posted tick
    const UINT tick_;       // the tick's message, known before the worker starts
    OwnedWindow window_;    // receives the worker's ticks on the interface thread
    KernelHandle worker_;
};

}  // namespace morvane::toolkit
