// A form's modal showing: the program's other windows take no input while a nested message loop
// runs until a modal result is set and the close query lets it stand.
#pragma once

#include <windows.h>

#include "base/callback.h"

namespace morvane::toolkit {

// Modal results: what ended a modal showing.
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

class ModalLoop {
public:
    bool Active() const { return active_; }
    int Result() const { return result_; }
    // Ends the showing of `window` with `result` once the current message has been handled.
    void SetResult(HWND window, int result);

    // Disables the thread's other visible windows, calls `show`, and runs the loop until a result
    // is set and `mayClose` (the close query; an exception says no) agrees; enables the windows
    // again, hides `window` and gives the activation back. Returns the result. WM_QUIT ends the
    // showing with Cancel and is posted again for the outer loop.
    int Run(HWND window, const Callback<void()>& show, const Callback<bool()>& mayClose);

private:
    bool active_ = false;
    int result_ = kModalNone;
};

}  // namespace morvane::toolkit
