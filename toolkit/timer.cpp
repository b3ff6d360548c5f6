#include "toolkit/timer.h"

#include "base/error.h"
#include "toolkit/application.h"
#include "toolkit/system.h"
#include "toolkit/window_class.h"

namespace morvane::toolkit {
namespace {

constexpr wchar_t kClassName[] = L"MorvaneTimer";
constexpr UINT kTickMessage = WM_APP + 1;

}  // namespace

SuperTimer::SuperTimer() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (!wake_) ThrowLastError("Creating the timer's event");
    RegisterWindowClass(kClassName, &SuperTimer::WindowProc);
    // A message-only window: it needs no broadcasts, only the worker's sent ticks.
    window_.reset(CreateWindowOrThrow(0, kClassName, L"", 0, 0, 0, HWND_MESSAGE, nullptr));
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SuperTimer::~SuperTimer() {
    stopping_ = true;
    if (worker_) {
        Wake();
        // The worker may be sending a tick right now: keep delivering sent messages (which the
        // window drops while stopping) until it has gone.
        const HANDLE thread = worker_.get();
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
               WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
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

DWORD WINAPI SuperTimer::Run(void* self) {
    static_cast<SuperTimer*>(self)->Loop();
    return 0;
}

void SuperTimer::Loop() {
    while (!stopping_) {
        const uint16_t interval = interval_;
        const DWORD wait = (enabled_ && interval != 0) ? interval : INFINITE;
        // A wake-up restarts the wait with the new settings; a time-out is a tick.
        if (WaitForSingleObject(wake_.get(), wait) == WAIT_TIMEOUT && !stopping_)
            SendMessageW(window_.get(), kTickMessage, 0, 0);
    }
}

LRESULT CALLBACK SuperTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTickMessage) {
        auto* timer = reinterpret_cast<SuperTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (timer && !timer->stopping_ && timer->enabled_ && timer->interval_ != 0 &&
            timer->OnTimer)
            Application::Guard([timer] { timer->OnTimer(); });
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace morvane::toolkit
