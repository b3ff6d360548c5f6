// Window classes of the program's own windows, registered once each.
#pragma once

#include <windows.h>

namespace morvane::toolkit {

// Registers the class on first use; a class that exists already is fine. Throws Error with the
// system's message when registration fails.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr);

// CreateWindowExW that throws Error with the system's message instead of answering null.
HWND CreateWindowOrThrow(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                         DWORD style, int width, int height, HWND parent, void* param);

}  // namespace morvane::toolkit
