// What the Win32 tests share: pumping the queue, catching the error box's messages, running a
// step inside a modal loop, pressing keys.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/application.h"

namespace morvane::test {

template <typename Done>
inline bool PumpUntil(Done done, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            toolkit::Application::ProcessMessage(msg);
    }
    return true;
}

// Drops what an earlier test left in the queue (a quit, a pending timer).
inline void DrainQueue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// The width and height of an icon's picture.
inline SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return SIZE{};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // A monochrome icon's mask holds its AND and XOR halves one above the other.
    return SIZE{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

inline bool QuitPosted(int* code = nullptr) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (code) *code = static_cast<int>(msg.wParam);
    return true;
}

class ErrorsCaught {
public:
    ErrorsCaught() {
        toolkit::Application::SetErrorHandler(
            [this](const std::string& m) { messages.push_back(m); });
    }
    ~ErrorsCaught() { toolkit::Application::SetErrorHandler(nullptr); }
    std::vector<std::string> messages;
};

// Runs `step` from inside the next message loop to run, such as a modal showing's.
inline std::function<void()> g_pending;
inline void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const std::function<void()> run = std::move(g_pending);
    g_pending = nullptr;
    if (run) run();
}
inline void RunSoon(std::function<void()> step) {
    g_pending = std::move(step);
    SetTimer(nullptr, 0, 1, &RunPending);
}

// A key press as the loop gets it: to the window with the focus, modifiers as given.
inline void Press(UINT key, bool shift = false, bool ctrl = false, UINT message = WM_KEYDOWN) {
    BYTE keys[256] = {};
    if (shift) keys[VK_SHIFT] = 0x80;
    if (ctrl) keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg{GetFocus(), message, key, 1};
    toolkit::Application::ProcessMessage(msg);
    BYTE none[256] = {};
    SetKeyboardState(none);
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

// The pixels of `area` of a device context, 0x00RRGGBB row by row.
inline std::vector<uint32_t> Pixels(HDC source, RECT area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> pixels(first, first + static_cast<size_t>(width) * height);
    // The fourth byte is no colour: what is left there depends on who drew (Wine 10's themed
    // controls leave 0xFF).
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// A window's client area as it shows on the screen, drawn first, 0x00RRGGBB row by row.
inline std::vector<uint32_t> ClientPixels(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const SIZE size = ClientSize(window);
    HDC dc = GetDC(window);
    std::vector<uint32_t> pixels = Pixels(dc, {0, 0, size.cx, size.cy});
    ReleaseDC(window, dc);
    return pixels;
}

// System colours changed while it lives (SetSysColors, which tells every window), and put back
// after, for the tests that follow.
class SysColoursChanged {
public:
    SysColoursChanged(std::initializer_list<std::pair<int, COLORREF>> colours) {
        for (const auto& [index, colour] : colours) {
            indexes_.push_back(index);
            old_.push_back(GetSysColor(index));
            new_.push_back(colour);
        }
        SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), new_.data());
    }
    ~SysColoursChanged() {
        SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), old_.data());
    }
    SysColoursChanged(const SysColoursChanged&) = delete;
    SysColoursChanged& operator=(const SysColoursChanged&) = delete;

private:
    std::vector<int> indexes_;
    std::vector<COLORREF> old_, new_;
};

}  // namespace morvane::test
