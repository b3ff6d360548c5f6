#include "toolkit/modal_loop.h"

#include <vector>

#include "toolkit/application.h"

namespace morvane::toolkit {
namespace {

// The windows that a modal showing disables: the thread's visible, enabled top-level windows
// other than the modal one. Hidden windows, such as the tray icon's message window, stay enabled,
// so the tray menu still opens.
struct DisabledWindows {
    HWND modal;
    std::vector<HWND> windows;
    static BOOL CALLBACK Each(HWND window, LPARAM param) {
        // A window is kept before it is disabled, so that none stays disabled when keeping it
        // fails (and ends the enumeration).
        return Application::Entry<BOOL>(FALSE, [&] {
            auto* self = reinterpret_cast<DisabledWindows*>(param);
            if (window != self->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
                self->windows.push_back(window);
                EnableWindow(window, FALSE);
            }
            return TRUE;
        });
    }
    explicit DisabledWindows(HWND modalWindow) : modal(modalWindow) {
        EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::Each,
                          reinterpret_cast<LPARAM>(this));
    }
    ~DisabledWindows() {
        for (HWND window : windows)
            if (IsWindow(window)) EnableWindow(window, TRUE);
    }
};

}  // namespace

void ModalLoop::SetResult(HWND window, int result) {
    result_ = result;
    // Set by a sent message (a tick, another program's request), the result must still wake the
    // modal loop, which is waiting for a posted one.
    if (active_ && result != kModalNone && window) PostMessageW(window, WM_NULL, 0, 0);
}

int ModalLoop::Run(HWND window, const Callback<void()>& show, const Callback<bool()>& mayClose) {
    const HWND active = GetActiveWindow();
    result_ = kModalNone;
    int result = kModalCancel;
    {
        DisabledWindows disabled(window);
        active_ = true;
        struct EndModal {
            bool& active;
            ~EndModal() { active = false; }
        } endModal{active_};
        show();
        MSG msg{};
        for (;;) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program is ending: the outer loop must see the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got == -1) break;
            Application::ProcessMessage(msg);
            if (result_ != kModalNone) {
                bool close = false;
                Application::Guard([&] { close = mayClose(); });
                if (close) {
                    result = result_;
                    break;
                }
                result_ = kModalNone;
            }
        }
        // The other windows are enabled again before this one hides, so that the activation goes
        // back to the program rather than to another one.
    }
    if (IsWindow(window)) ShowWindow(window, SW_HIDE);
    if (active && active != window && IsWindow(active) && IsWindowVisible(active))
        SetActiveWindow(active);
    result_ = result;
    return result;
}

}  // namespace morvane::toolkit
