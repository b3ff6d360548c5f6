// The tray icon component's Win32 side: the shell port over Shell_NotifyIconA and a hidden
// top-level message window, and the loading of icon pictures.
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
    std::string TipText(std::string_view hint) override;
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

// An icon of this program's resources (IDI_TRAY, IDI_MAIN), at size x size pixels: the image of
// that size, else the system's scaling of the nearest. Throws Error with the system's message when
// it does not load.
toolkit::IconHandle LoadResourceIcon(int id, int size);
// An icon file, loaded the same way.
toolkit::IconHandle LoadIconFile(const std::string& path, int size);

// The shell's small icon size (SM_CXSMICON: the notification area's and a window's caption icon)
// and icon size (SM_CXICON: a window's big icon) in pixels at `dpi`. GetSystemMetricsForDpi
// answers where the system has it (Windows 10 1607 on); elsewhere GetSystemMetrics, which answers
// for the system DPI, whatever `dpi` is.
int SmallIconSize(int dpi);
int BigIconSize(int dpi);
// The tray icon (IDI_TRAY) at SmallIconSize(dpi): the picture for the notification area.
toolkit::IconHandle LoadTrayIcon(int dpi);
// The program icon (IDI_MAIN) at BigIconSize(dpi), or SmallIconSize(dpi) if `smallIcon`: a window's
// ICON_BIG or ICON_SMALL.
toolkit::IconHandle LoadWindowIcon(int dpi, bool smallIcon);

}  // namespace morvane
