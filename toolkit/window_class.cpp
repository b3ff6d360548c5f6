#include "toolkit/window_class.h"

#include "base/error.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon, HBRUSH background) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{sizeof wc};
    if (GetClassInfoExW(instance, name, &wc)) {
        if (wc.lpfnWndProc != procedure)
            throw Error("Window class " + Narrow(name) + " is registered with another procedure");
        return;
    }
    wc = {sizeof wc};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        ThrowLastError("Registering the window class " + Narrow(name));
}

HWND CreateWindowOrThrow(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                         DWORD style, int width, int height, HWND parent, void* param) {
    HWND window = CreateWindowExW(exStyle, className, caption, style, 0, 0, width, height, parent,
                                  nullptr, GetModuleHandleW(nullptr), param);
    if (!window) ThrowLastError("Creating a window of class " + Narrow(className));
    return window;
}

}  // namespace morvane::toolkit
