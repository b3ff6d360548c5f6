// Window classes of the program's own windows, registered once each.
#pragma once

#include <windows.h>

namespace morvane::toolkit {

// Registers the class on first use, with its own background brush (null: the window paints all of
// its background itself) and an arrow cursor. A class registered already with the same procedure
// is reused; one registered with another procedure is a programming error and throws Error, since
// its windows would never reach `procedure`. Throws Error with the system's message when
// registration fails.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr,
                         HBRUSH background = nullptr);

// CreateWindowExW that throws Error with the system's message instead of answering null.
HWND CreateWindowOrThrow(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                         DWORD style, int width, int height, HWND parent, void* param);

}  // namespace morvane::toolkit
