// The tray icon component: keeps one notification-area icon with a tip for the form that owns it,
// turns the shell's mouse notifications for the icon into events, and opens a pop-up menu on a
// right-button press, and from the keyboard (Enter, Space, Shift+F10 or the menu key on the icon).
// TCustomWinTaskbar holds the icon, the shell record, the hidden message window and the mouse
// dispatch; TWinTaskbar publishes the properties and adds clicks and the menu.
//
// The operating system is reached through TrayShell; the Win32 one is in taskbar_win32.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/callback.h"
#include "base/component.h"

namespace morvane {

constexpr uint32_t kWmUser = 1024;
// The message the shell sends to the message window about the icon. lParam is the mouse message or
// the keyboard event (in its low word, the icon's id 0 in the high one); for a keyboard event
// wParam holds the icon's place on the screen, x in its low word and y in its high one.
constexpr uint32_t kTrayCallbackMessage = kWmUser + 123;

// Shell_NotifyIcon requests and record flags.
constexpr uint32_t kNimAdd = 0;
constexpr uint32_t kNimModify = 1;
constexpr uint32_t kNimDelete = 2;
constexpr uint32_t kNimSetVersion = 4;
constexpr uint32_t kNifMessage = 1;
constexpr uint32_t kNifIcon = 2;
constexpr uint32_t kNifTip = 4;
constexpr uint32_t kNifInfo = 0x10;  // the record carries a balloon
// With version 4 the shell shows the standard tip only for an icon that asks for it.
constexpr uint32_t kNifShowTip = 0x80;
// A balloon's icon (dwInfoFlags).
constexpr uint32_t kNiifInfo = 1;
constexpr uint32_t kNiifWarning = 2;
// How long a balloon stays, in milliseconds (uTimeout; Windows Vista and later use the system's
// accessibility setting instead).
constexpr uint32_t kBalloonTimeout = 10000;
// The shell's behaviour asked for after each add (Windows Vista and later): keyboard events, and
// with them the icon's place in wParam.
constexpr uint32_t kNotifyIconVersion4 = 4;

// Mouse messages the shell reports in lParam of kTrayCallbackMessage.
constexpr intptr_t kWmMouseMove = 512;
constexpr intptr_t kWmLButtonDown = 513;
constexpr intptr_t kWmLButtonUp = 514;
constexpr intptr_t kWmLButtonDblClk = 515;
constexpr intptr_t kWmRButtonDown = 516;
constexpr intptr_t kWmRButtonUp = 517;
constexpr intptr_t kWmRButtonDblClk = 518;
constexpr intptr_t kWmMButtonDown = 519;
constexpr intptr_t kWmMButtonUp = 520;
constexpr intptr_t kWmMButtonDblClk = 521;
// Events the shell reports besides: a left click chosen (after WM_LBUTTONUP), Enter or Space on the
// icon (Enter may come twice), and Shift+F10 or the menu key on it (also after a WM_RBUTTONUP).
constexpr intptr_t kNinSelect = kWmUser;
constexpr intptr_t kNinKeySelect = kWmUser + 1;
constexpr intptr_t kWmContextMenu = 0x007B;

// Sent to a top-level window whose DPI has changed; the new DPI is in the low word of wParam.
constexpr uint32_t kWmDpiChanged = 0x02E0;

// Bytes of tip text the record takes, the terminating zero not counted.
constexpr size_t kMaxTipBytes = 63;

// The shell's NOTIFYICONDATAA record in its third form, the least that version 4 takes, member for
// member: 504 bytes on 32-bit Windows, 520 on 64-bit. The Win32 layer checks the layout against
// the system header.
struct NotifyIconData {
    uint32_t cbSize = sizeof(NotifyIconData);
    uintptr_t hWnd = 0;
    uint32_t uID = 0;
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    uintptr_t hIcon = 0;   // 0 while the icon is not in the notification area
    char szTip[128] = {};  // zero-terminated, in the shell's ANSI code page; kMaxTipBytes at most
    uint32_t dwState = 0;
    uint32_t dwStateMask = 0;
    char szInfo[256] = {};
    uint32_t uVersion = 0;  // shares its place with uTimeout, which only a balloon's call uses
    char szInfoTitle[64] = {};
    uint32_t dwInfoFlags = 0;
    uint32_t guidItem[4] = {};
};

// One message of the message window: number, parameters and the result slot.
struct TrayMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

class TCustomWinTaskbar;

// Asks for the icon's picture at a DPI (96: 100 %).
using DpiEvent = Callback<void(Component* sender, uint32_t dpi)>;

// What the component asks of the operating system. Window and icon handles travel as uintptr_t.
class TrayShell {
public:
    struct Point {
        int32_t X = 0;
        int32_t Y = 0;
    };

    virtual ~TrayShell() = default;

    // Shell_NotifyIconA with the record as it stands. The component does not look at the answer.
    virtual bool NotifyIcon(uint32_t message, const NotifyIconData& data) = 0;
    virtual void SetForeground(uintptr_t window) = 0;
    virtual void Post(uintptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // The cursor's screen position.
    virtual Point CursorPos() = 0;
    // The system's default window procedure.
    virtual intptr_t DefaultProc(uintptr_t window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) = 0;
    // A hidden window, never shown and of no size, that passes every message it receives after its
    // creation to target.WndProc. Throws Error when the window cannot be made.
    virtual uintptr_t CreateMessageWindow(TCustomWinTaskbar& target) = 0;
    virtual void DestroyMessageWindow(uintptr_t window) = 0;
    // The message the shell broadcasts to top-level windows when it starts (again); 0 for none.
    virtual uint32_t TaskbarCreatedMessage() = 0;
    // UTF-8 text for one of the record's fields (the tip, the balloon's title and text): in the
    // shell's ANSI code page, at most `maxBytes` bytes, cut between characters when the whole text
    // does not fit.
    virtual std::string TipText(std::string_view hint, size_t maxBytes) = 0;
    // A copy of an icon picture that the caller then owns; throws Error when none can be made.
    virtual uintptr_t CopyIcon(uintptr_t icon) = 0;
    virtual void DestroyIcon(uintptr_t icon) = 0;
    // The DPI the notification area shows the icons of `window` (a message window) at.
    virtual uint32_t IconDpi(uintptr_t window) = 0;
};

class TCustomWinTaskbar : public Component {
public:
    // `owner` must be a form (a FormComponent), else Error("Invalid class typecast"). Creates the
    // message window and fills NotifyData; no icon is in the notification area afterwards. `shell`
    // must outlive the component.
    TCustomWinTaskbar(Component* owner, TrayShell& shell);
    // Removes the icon from the notification area (ShowIcon := false), then destroys the message
    // window.
    ~TCustomWinTaskbar() override;

    // Brings the notification area in line with ShowIcon, the icon and the tip: add when to be
    // shown and absent, modify when shown, otherwise delete (sent even when already absent).
    void UpdateIcon();
    // Opens the pop-up menu at a screen position, if one is set: the owner's window to the
    // foreground first, WM_USER posted to it after the menu has closed.
    void ShowPopupMenu(int32_t x, int32_t y);
    // Fires OnIconDpi with the shell's DPI for the icon, so that its handler places the picture
    // drawn for that DPI; then, if the icon is shown, brings the notification area in line. Run it
    // before showing the icon and whenever the DPI may have changed.
    void RefreshIcon();
    // The procedure of MessageWindow. Reads the cursor first, for every message. The callback
    // message is dispatched by its lParam and answers 0: mouse messages at the cursor, keyboard
    // events (NIN_KEYSELECT; WM_CONTEXTMENU unless it follows a right button's release, whose own
    // it then is) at the icon's place in wParam. The shell's restart broadcast re-adds a shown
    // icon, first asking OnIconDpi for its picture at the current DPI; a DPI change of the window
    // runs RefreshIcon; every message but the callback goes to the default procedure with its
    // result.
    void WndProc(TrayMessage& message);

    // Clears the pop-up menu when it is the component being removed.
    void Notification(Component* component, Operation operation) override;

    // The owner form's window, asked of the form each time it is needed, so the component follows
    // the form when it re-creates its window.
    uintptr_t OwnerWindow() const;
    uintptr_t MessageWindow() const { return messageWindow_; }
    const NotifyIconData& GetNotifyData() const { return NotifyData; }
    TrayShell& Shell() const { return shell_; }

protected:
    // Properties; TWinTaskbar publishes them.
    const std::string& Hint() const { return hint_; }
    // A changed text goes into the tip (its first kMaxTipBytes bytes) and UpdateIcon runs; Hint
    // keeps the whole text. The same text again makes no shell call.
    void SetHint(std::string_view value);
    // The component's own icon (0 when empty), freed with the component.
    uintptr_t Icon() const { return icon_; }
    // Copies the picture into the component's own icon (0 empties it), then UpdateIcon. The caller
    // keeps its picture.
    void SetIcon(uintptr_t icon);
    // Copies the picture into the component's icon with no shell call: the stored picture of a
    // component being set up.
    void PlaceIcon(uintptr_t icon);
    // Takes the picture over as the component's icon with no copy and no shell call (0 empties
    // it): the component frees it with the next icon or with itself. It cannot fail, so a caller
    // that made the picture for it lets go of it in the call (see TakeIcon in taskbar_win32.h).
    void TakeIcon(uintptr_t icon) noexcept;
    PopupMenuComponent* PopUpMenu() const { return popupMenu_; }
    // Stores the reference only. The menu should be a component of the same owner, so that its
    // removal notice reaches this component.
    void SetPopUpMenu(PopupMenuComponent* menu) { popupMenu_ = menu; }
    bool ShowIcon() const { return showIcon_; }
    void SetShowIcon(bool value);
    // One balloon from the icon: title and text (in the shell's ANSI code page, cut to fit the
    // record) and its icon (kNiifInfo, kNiifWarning). Sent at once (NIM_MODIFY) when the icon is
    // in the notification area, else with the icon when it is added; only that one call carries
    // it.
    void ShowBalloon(std::string_view title, std::string_view text, uint32_t iconFlags);

    // Each fires its event with the component as sender, if set.
    virtual void DblClick();
    virtual void MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y);
    virtual void MouseMove(ShiftState shift, int32_t x, int32_t y);
    virtual void MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y);
    // The keyboard chose the icon (Enter, Space, Shift+F10 or the menu key); (x, y) is the icon's
    // place on the screen, as the shell gives it. Does nothing here.
    virtual void KeySelect(int32_t x, int32_t y);
    // Whether ShowPopupMenu has the menu open now.
    bool MenuOpen() const { return menuOpen_; }

    NotifyEvent OnDblClick;
    // Places the picture for a DPI with PlaceIcon; see RefreshIcon. Unset: the picture stays.
    DpiEvent OnIconDpi;
    // Not published by TWinTaskbar; a class derived from TCustomWinTaskbar sets them.
    MouseEvent OnMouseDown;
    MouseMoveEvent OnMouseMove;
    MouseEvent OnMouseUp;

    // The one record passed to every NotifyIcon call; afterwards only hIcon, the tip and, for
    // one call each, a balloon change.
    NotifyIconData NotifyData;

private:
    void CopyTip(std::string_view text);
    // `text` into a field of `size` bytes as TipText gives it, zero-terminated, the rest cleared.
    void CopyAnsi(char* field, size_t size, std::string_view text);
    void AskIcon();
    // NIM_ADD, then NIM_SETVERSION: the shell forgets the version with the icon.
    void AddIcon();
    // After the call that carried a balloon: none in the record, uVersion back in its place.
    void EndBalloon();

    TrayShell& shell_;
    std::string hint_;
    uintptr_t icon_ = 0;
    FormComponent* ownerForm_;
    PopupMenuComponent* popupMenu_ = nullptr;
    bool showIcon_ = false;
    bool menuOpen_ = false;
    intptr_t lastEvent_ = 0;  // the previous callback message's lParam
    uint32_t taskbarCreated_ = 0;
    uintptr_t messageWindow_ = 0;
};

class TWinTaskbar : public TCustomWinTaskbar {
public:
    using TCustomWinTaskbar::TCustomWinTaskbar;

    using TCustomWinTaskbar::Hint;
    using TCustomWinTaskbar::Icon;
    using TCustomWinTaskbar::OnDblClick;
    using TCustomWinTaskbar::OnIconDpi;
    using TCustomWinTaskbar::PlaceIcon;
    using TCustomWinTaskbar::PopUpMenu;
    using TCustomWinTaskbar::SetHint;
    using TCustomWinTaskbar::SetIcon;
    using TCustomWinTaskbar::SetPopUpMenu;
    using TCustomWinTaskbar::SetShowIcon;
    using TCustomWinTaskbar::ShowBalloon;
    using TCustomWinTaskbar::ShowIcon;
    using TCustomWinTaskbar::TakeIcon;
    using TCustomWinTaskbar::UpdateIcon;

    // A left click: fired on a left-button release, except the one after a handled double-click.
    NotifyEvent OnClick;

protected:
    // With OnDblClick set: IgnoreNextClick, the owner's window to the foreground, OnDblClick.
    void DblClick() override;
    // A right-button press opens the pop-up menu at (x, y); other presses do nothing.
    void MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
    // A left-button release clears IgnoreNextClick if set, else runs Click; others do nothing.
    void MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
    // Opens the pop-up menu at the icon's place, unless it is open already (Enter may come twice,
    // the second time while the menu is open).
    void KeySelect(int32_t x, int32_t y) override;
    // With OnClick set: the owner's window to the foreground, then OnClick.
    virtual void Click();

private:
    bool IgnoreNextClick = false;
};

}  // namespace morvane
