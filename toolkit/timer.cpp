#include "toolkit/timer.h"

#include "base/error.h"
#include "toolkit/application.h"
#include "toolkit/system.h"
#include "toolkit/window_class.h"
#include "toolkit/window_proc.h"

namespace morvane::toolkit {
namespace {

constexpr wchar_t kClassName[] = L"MorvaneTimer";
// A message of its own, so that a look for the ticks in the queue finds nothing else; 0 if its
// registration failed. Only the interface thread asks for it here (the function's static has no
// lock): each timer keeps it in `tick_`, which its worker reads.
UINT TickMessage() {
    static const UINT message = RegisterWindowMessageW(L"MorvaneTimerTick");
    return message;
}

}  // namespace

SuperTimer::SuperTimer()
    : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      handled_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      tick_(TickMessage()) {
    if (!wake_ || !handled_) ThrowLastError("Creating the timer's events");
    if (tick_ == 0) ThrowLastError("Registering the timer's message");
    RegisterWindowClass(kClassName, &WindowProc<&SuperTimer::Message>);
    // A message-only window: it needs no broadcasts, only the worker's posted ticks.
    window_.reset(CreateWindowOrThrow(0, kClassName, L"", 0, 0, 0, HWND_MESSAGE, this));
}

SuperTimer::~SuperTimer() {
    stopping_ = true;
    if (worker_) {
        // The worker may be waiting for a posted tick to be handled: it waits no more. The tick,
        // should it still come, finds the timer gone and is dropped.
        Wake();
        SetEvent(handled_.get());
        WaitForSingleObject(worker_.get(), INFINITE);
    }
    UnbindWindow(window_.get());
}

void SuperTimer::SetInterval(uint16_t interval) {
    interval_ = interval;
    Wake();
}

void SuperTimer::SetEnabled(bool enabled) {
    if (enabled && !worker_) {
        // Without its worker the timer would never tick: that is an error, not a quiet timer.
        worker_.reset(CreateThread(nullptr, 0, &SuperTimer::Run, this, 0, nullptr));
        if (!worker_) ThrowLastError("Starting the timer's thread");
    }
    enabled_ = enabled;
    Wake();
}

void SuperTimer::HandlePendingTick() {
    MSG msg;
    // A filter of 0 to 0 would take any message: without the tick's message there is no tick.
    const UINT tick = TickMessage();
    if (tick != 0 && PeekMessageW(&msg, nullptr, tick, tick, PM_REMOVE)) DispatchMessageW(&msg);
}

DWORD WINAPI SuperTimer::Run(void* self) {
    static_cast<SuperTimer*>(self)->Loop();
    return 0;
}

void SuperTimer::Loop() noexcept {
    while (!stopping_) {
        const uint16_t interval = interval_;
        const DWORD wait = (enabled_ && interval != 0) ? interval : INFINITE;
        // A wake-up restarts the wait with the new settings; a time-out is a tick, which the
        // window handles (or drops) before the next wait begins. A tick the full queue refused
        // is not waited for.
        if (WaitForSingleObject(wake_.get(), wait) == WAIT_TIMEOUT && !stopping_ &&
            PostMessageW(window_.get(), tick_, 0, 0))
            WaitForSingleObject(handled_.get(), INFINITE);
    }
}

LRESULT SuperTimer::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != tick_) return DefWindowProcW(window, message, wParam, lParam);
    if (stopping_) return 0;
    // An error is shown before the worker goes on, so no tick comes while its box is open.
    if (enabled_ && interval_ != 0 && OnTimer) Application::Guard([this] { OnTimer(); });
    // The handler may have destroyed the timer, and with it its window: then nobody waits.
    if (SuperTimer* timer = BoundObject<SuperTimer>(window)) SetEvent(timer->handled_.get());
    return 0;
}

}  // namespace morvane::toolkit
