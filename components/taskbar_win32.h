// The tray icon component's Win32 side: the shell port over Shell_NotifyIconA and a hidden
// top-level message window, and the loading of the tray icon's picture.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "components/taskbar.h"
#include "toolkit/handles.h"

namespace morvane {

// Win32 class name of the component's message windows.
inline constexpr wchar_t kTrayWindowClass[] = L"MorvaneTrayWindow";

class Win32TrayShell : public TrayShell {
public:
    // Shell_NotifyIconA with a copy of the record. Removing an icon that this shell never added
    // asks the shell nothing (and fails, as the shell would): every call to it is slow.
    bool NotifyIcon(uint32_t message, const NotifyIconData& data) override;
    void SetForeground(uintptr_t window) override;
    void Post(uintptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    Point CursorPos() override;
    intptr_t DefaultProc(uintptr_t window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override;
    // A WS_POPUP window of class kTrayWindowClass, 0 x 0, never shown, with no parent: a top-level
    // window, so that it receives the shell's broadcasts.
    uintptr_t CreateMessageWindow(TCustomWinTaskbar& target) override;
    void DestroyMessageWindow(uintptr_t window) override;
    // RegisterWindowMessageW("TaskbarCreated").
    uint32_t TaskbarCreatedMessage() override;
    // UTF-8 to the ANSI code page; characters it lacks become its default character.
    std::string TipText(std::string_view hint, size_t maxBytes) override;
    // CopyIcon and DestroyIcon.
    uintptr_t CopyIcon(uintptr_t icon) override;
    void DestroyIcon(uintptr_t icon) override;
    // WindowDpi of the message window. The window sits at the screen's origin, on the primary
    // monitor, which holds the notification area; to a program that is not DPI aware the system
    // answers 96.
    uint32_t IconDpi(uintptr_t window) override;

private:
    std::vector<std::pair<uintptr_t, uint32_t>> added_;  // window and id of each icon added
};

// The tray icon (IDI_TRAY) at the shell's small icon size for `dpi` (toolkit::SmallIconSize): the
// picture for the notification area.
toolkit::IconHandle LoadTrayIcon(int dpi);

// Hands a picture made for the component over to it (TCustomWinTaskbar::TakeIcon): no copy is
// made, and the component frees the picture from then on.
inline void TakeIcon(TWinTaskbar& taskbar, toolkit::IconHandle icon) {
    taskbar.TakeIcon(reinterpret_cast<uintptr_t>(icon.release()));
}

}  // namespace morvane
