#include "components/taskbar_win32.h"

#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "base/error.h"
#include "resources/resource_ids.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/icons.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/window_class.h"
#include "toolkit/window_proc.h"

namespace morvane {

// The portable record is the system's third-form NOTIFYICONDATAA, member for member.
static_assert(sizeof(NotifyIconData) == NOTIFYICONDATAA_V3_SIZE);
static_assert(offsetof(NotifyIconData, cbSize) == offsetof(NOTIFYICONDATAA, cbSize));
static_assert(offsetof(NotifyIconData, hWnd) == offsetof(NOTIFYICONDATAA, hWnd));
static_assert(offsetof(NotifyIconData, uID) == offsetof(NOTIFYICONDATAA, uID));
static_assert(offsetof(NotifyIconData, uFlags) == offsetof(NOTIFYICONDATAA, uFlags));
static_assert(offsetof(NotifyIconData, uCallbackMessage) ==
              offsetof(NOTIFYICONDATAA, uCallbackMessage));
static_assert(offsetof(NotifyIconData, hIcon) == offsetof(NOTIFYICONDATAA, hIcon));
static_assert(offsetof(NotifyIconData, szTip) == offsetof(NOTIFYICONDATAA, szTip));
static_assert(sizeof(NotifyIconData::szTip) == sizeof(NOTIFYICONDATAA::szTip));
static_assert(offsetof(NotifyIconData, dwState) == offsetof(NOTIFYICONDATAA, dwState));
static_assert(offsetof(NotifyIconData, szInfo) == offsetof(NOTIFYICONDATAA, szInfo));
static_assert(offsetof(NotifyIconData, uVersion) == offsetof(NOTIFYICONDATAA, uVersion));
static_assert(offsetof(NotifyIconData, szInfoTitle) == offsetof(NOTIFYICONDATAA, szInfoTitle));
static_assert(offsetof(NotifyIconData, dwInfoFlags) == offsetof(NOTIFYICONDATAA, dwInfoFlags));
static_assert(offsetof(NotifyIconData, guidItem) == offsetof(NOTIFYICONDATAA, guidItem));
static_assert(sizeof(NotifyIconData::guidItem) == sizeof(GUID));
static_assert(sizeof(uintptr_t) == sizeof(HWND) && sizeof(uintptr_t) == sizeof(HICON));
static_assert(kNimAdd == NIM_ADD && kNimModify == NIM_MODIFY && kNimDelete == NIM_DELETE &&
              kNimSetVersion == NIM_SETVERSION);
static_assert(kNifMessage == NIF_MESSAGE && kNifIcon == NIF_ICON && kNifTip == NIF_TIP &&
              kNifShowTip == NIF_SHOWTIP);
static_assert(kNifInfo == NIF_INFO && kNiifInfo == NIIF_INFO && kNiifWarning == NIIF_WARNING);
static_assert(offsetof(NotifyIconData, uVersion) == offsetof(NOTIFYICONDATAA, uTimeout));
static_assert(sizeof(NotifyIconData::szInfo) == sizeof(NOTIFYICONDATAA::szInfo) &&
              sizeof(NotifyIconData::szInfoTitle) == sizeof(NOTIFYICONDATAA::szInfoTitle));
static_assert(kNotifyIconVersion4 == NOTIFYICON_VERSION_4);
static_assert(kNinSelect == NIN_SELECT && kNinKeySelect == NIN_KEYSELECT &&
              kWmContextMenu == WM_CONTEXTMENU);
static_assert(kWmUser == WM_USER);
static_assert(kWmDpiChanged == WM_DPICHANGED);
static_assert(kWmMouseMove == WM_MOUSEMOVE && kWmMButtonDblClk == WM_MBUTTONDBLCLK);
#ifndef _WIN64
static_assert(sizeof(NotifyIconData) == 504);
#endif

namespace {

HWND AsWindow(uintptr_t window) { return reinterpret_cast<HWND>(window); }

// Messages before the component is attached (creation) and after it is detached (destruction)
// go straight to the default procedure.
LRESULT TrayMessageOf(TCustomWinTaskbar& target, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    TrayMessage message{msg, wParam, lParam, 0};
    target.WndProc(message);
    return message.Result;
}

}  // namespace

bool Win32TrayShell::NotifyIcon(uint32_t message, const NotifyIconData& data) {
    const std::pair<uintptr_t, uint32_t> icon{data.hWnd, data.uID};
    const auto known = std::find(added_.begin(), added_.end(), icon);
    // An icon is known by its window and id together. The early return also guarantees that
    // `known` points at an entry when the erase below runs.
    if (message == NIM_DELETE && known == added_.end()) return false;
    // The system's full record is longer than the portable one. Its tail stays zero, and cbSize,
    // copied with the rest, tells the shell which form it is reading.
    NOTIFYICONDATAA record{};
    std::memcpy(&record, &data, sizeof data);
    const bool done = toolkit::ShellNotifyIcon(message, &record) != FALSE;
    // Adding an icon again, as after a restart of the shell, finds its entry already there and
    // must not make a second one: a removal erases only one.
    if (message == NIM_ADD && done && known == added_.end()) added_.push_back(icon);
    // The entry goes even if the shell refused the removal, so a repeated delete is answered
    // without a call.
    if (message == NIM_DELETE) added_.erase(known);
    return done;
}

void Win32TrayShell::SetForeground(uintptr_t window) { ::SetForegroundWindow(AsWindow(window)); }

void Win32TrayShell::Post(uintptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ::PostMessageW(AsWindow(window), message, wParam, lParam);
}

TrayShell::Point Win32TrayShell::CursorPos() {
    POINT point{};
    ::GetCursorPos(&point);
    return Point{point.x, point.y};
}

intptr_t Win32TrayShell::DefaultProc(uintptr_t window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam) {
    return ::DefWindowProcW(AsWindow(window), message, wParam, lParam);
}

uintptr_t Win32TrayShell::CreateMessageWindow(TCustomWinTaskbar& target) {
    toolkit::RegisterWindowClass(kTrayWindowClass, &toolkit::WindowProc<&TrayMessageOf>);
    HWND window = toolkit::CreateWindowOrThrow(WS_EX_TOOLWINDOW, kTrayWindowClass, L"", WS_POPUP, 0,
                                               0, nullptr, nullptr);
    toolkit::BindWindow(window, &target);
    return reinterpret_cast<uintptr_t>(window);
}

void Win32TrayShell::DestroyMessageWindow(uintptr_t window) {
    if (window == 0) return;
    toolkit::UnbindWindow(AsWindow(window));
    DestroyWindow(AsWindow(window));
}

uint32_t Win32TrayShell::TaskbarCreatedMessage() {
    // Registered once, at the first call; the number for a given name stays the same for the whole
    // Windows session.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

std::string Win32TrayShell::TipText(std::string_view hint, size_t maxBytes) {
    const std::wstring wide = toolkit::Widen(hint);
    auto convert = [](const wchar_t* text, size_t length) {
        std::string result;
        if (length == 0) return result;
        const int count = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0,
                                              nullptr, nullptr);
        if (count <= 0) return result;
        result.resize(static_cast<size_t>(count));
        WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), result.data(), count,
                            nullptr, nullptr);
        return result;
    };
    std::string tip = convert(wide.data(), wide.size());
    if (tip.size() <= maxBytes) return tip;
    // Too long: take whole characters (a surrogate pair counts as one) while they fit.
    tip.clear();
    for (size_t i = 0; i < wide.size();) {
        const bool pair =
            IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::string character = convert(wide.data() + i, units);
        if (tip.size() + character.size() > maxBytes) break;
        tip += character;
        i += units;
    }
    return tip;
}

uintptr_t Win32TrayShell::CopyIcon(uintptr_t icon) {
    const HICON copy = ::CopyIcon(reinterpret_cast<HICON>(icon));
    if (!copy) toolkit::ThrowLastError("Copying the icon");
    return reinterpret_cast<uintptr_t>(copy);
}

void Win32TrayShell::DestroyIcon(uintptr_t icon) { ::DestroyIcon(reinterpret_cast<HICON>(icon)); }

uint32_t Win32TrayShell::IconDpi(uintptr_t window) {
    return static_cast<uint32_t>(toolkit::WindowDpi(AsWindow(window)));
}

toolkit::IconHandle LoadTrayIcon(int dpi) {
    return toolkit::LoadResourceIcon(IDI_TRAY, toolkit::SmallIconSize(dpi));
}

}  // namespace morvane
