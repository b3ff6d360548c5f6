#include "components/taskbar.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"

namespace morvane {

namespace {

FormComponent* RequireForm(Component* owner) {
    FormComponent* form = owner ? owner->AsForm() : nullptr;
    if (form == nullptr) throw Error(TextId("Invalid class typecast"));
    return form;
}

}  // namespace

TCustomWinTaskbar::TCustomWinTaskbar(Component* owner, TrayShell& shell)
    : Component(owner),
      shell_(shell),
      ownerForm_(RequireForm(owner)),
      taskbarCreated_(shell.TaskbarCreatedMessage()) {
    // Asking makes the form create its window if it has none yet.
    ownerForm_->WindowHandle();
    messageWindow_ = shell_.CreateMessageWindow(*this);
    try {
        NotifyData.cbSize = sizeof(NotifyIconData);
        NotifyData.hWnd = messageWindow_;
        NotifyData.uID = 0;
        NotifyData.uFlags = kNifMessage | kNifIcon | kNifTip | kNifShowTip;
        NotifyData.uCallbackMessage = kTrayCallbackMessage;
        NotifyData.hIcon = 0;
        NotifyData.uVersion = kNotifyIconVersion4;
        CopyTip(hint_);
    } catch (...) {
        shell_.DestroyMessageWindow(messageWindow_);
        throw;
    }
}

TCustomWinTaskbar::~TCustomWinTaskbar() {
    // The order matters: the shell's entry is deleted while the window that identifies it still
    // exists, then the icon copy goes, then the window.
    SetShowIcon(false);
    PlaceIcon(0);
    shell_.DestroyMessageWindow(messageWindow_);
}

uintptr_t TCustomWinTaskbar::OwnerWindow() const { return ownerForm_->WindowHandle(); }

void TCustomWinTaskbar::CopyTip(std::string_view text) {
    CopyAnsi(NotifyData.szTip, kMaxTipBytes + 1, text);
    std::memset(NotifyData.szTip + kMaxTipBytes + 1, 0, sizeof NotifyData.szTip - kMaxTipBytes - 1);
}

void TCustomWinTaskbar::CopyAnsi(char* field, size_t size, std::string_view text) {
    const std::string ansi = shell_.TipText(text, size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, ansi.data(), std::min(ansi.size(), size - 1));
}

void TCustomWinTaskbar::AddIcon() {
    shell_.NotifyIcon(kNimAdd, NotifyData);
    EndBalloon();
    shell_.NotifyIcon(kNimSetVersion, NotifyData);
}

void TCustomWinTaskbar::EndBalloon() {
    NotifyData.uFlags &= ~kNifInfo;
    NotifyData.uVersion = kNotifyIconVersion4;
}

void TCustomWinTaskbar::UpdateIcon() {
    if (showIcon_ && icon_ != 0) {
        const bool absent = NotifyData.hIcon == 0;
        NotifyData.hIcon = icon_;
        if (NotifyData.uFlags & kNifInfo) NotifyData.uVersion = kBalloonTimeout;  // as uTimeout
        if (absent) {
            AddIcon();
        } else {
            shell_.NotifyIcon(kNimModify, NotifyData);
            EndBalloon();
        }
    } else {
        NotifyData.hIcon = 0;
        shell_.NotifyIcon(kNimDelete, NotifyData);
    }
}

void TCustomWinTaskbar::SetHint(std::string_view value) {
    if (value == hint_) return;
    CopyTip(value);
    UpdateIcon();
    hint_ = value;
}

void TCustomWinTaskbar::SetIcon(uintptr_t icon) {
    PlaceIcon(icon);
    UpdateIcon();
}

void TCustomWinTaskbar::PlaceIcon(uintptr_t icon) {
    const uintptr_t copy = icon != 0 ? shell_.CopyIcon(icon) : 0;  // may throw: nothing changed yet
    TakeIcon(copy);
}

void TCustomWinTaskbar::TakeIcon(uintptr_t icon) noexcept {
    if (icon == icon_) return;
    if (icon_ != 0) shell_.DestroyIcon(icon_);
    icon_ = icon;
}

void TCustomWinTaskbar::ShowBalloon(std::string_view title, std::string_view text,
                                    uint32_t iconFlags) {
    CopyAnsi(NotifyData.szInfoTitle, sizeof NotifyData.szInfoTitle, title);
    CopyAnsi(NotifyData.szInfo, sizeof NotifyData.szInfo, text);
    NotifyData.dwInfoFlags = iconFlags;
    NotifyData.uFlags |= kNifInfo;
    // An icon not in the notification area yet shows it when it is added.
    if (NotifyData.hIcon != 0) UpdateIcon();
}

void TCustomWinTaskbar::SetShowIcon(bool value) {
    showIcon_ = value;
    UpdateIcon();
}

void TCustomWinTaskbar::AskIcon() {
    // The handler is expected to answer by calling SetIcon; without a handler the present icon
    // stays.
    if (OnIconDpi) OnIconDpi(this, shell_.IconDpi(messageWindow_));
}

void TCustomWinTaskbar::RefreshIcon() {
    AskIcon();
    // Without this test a hidden icon would cause a needless delete request at each DPI change.
    if (showIcon_ && icon_ != 0) UpdateIcon();
}

void TCustomWinTaskbar::ShowPopupMenu(int32_t x, int32_t y) {
    if (popupMenu_ == nullptr) return;
    shell_.SetForeground(OwnerWindow());
    menuOpen_ = true;
    struct Closed {
        bool& open;
        ~Closed() { open = false; }
    } closed{menuOpen_};
    popupMenu_->Popup(x, y);
    // Asked again: a command of the menu may have made the form re-create its window.
    shell_.Post(OwnerWindow(), kWmUser, 0, 0);
}

void TCustomWinTaskbar::WndProc(TrayMessage& message) {
    // The position when the message is handled, not when the shell saw the mouse.
    const TrayShell::Point cursor = shell_.CursorPos();
    if (message.Msg != kTrayCallbackMessage) {
        // The shell has (re)started and forgotten its icons: put a shown icon back, drawn for
        // the DPI of now (the restart may come with a new one).
        if (taskbarCreated_ != 0 && message.Msg == taskbarCreated_ && NotifyData.hIcon != 0) {
            AskIcon();
            NotifyData.hIcon = icon_;
            if (icon_ != 0) AddIcon();
        } else if (message.Msg == kWmDpiChanged) {
            RefreshIcon();
        }
        message.Result =
            shell_.DefaultProc(messageWindow_, message.Msg, message.WParam, message.LParam);
        return;
    }
    const int32_t x = cursor.X;
    const int32_t y = cursor.Y;
    // The icon's place for a keyboard event: two signed 16-bit halves.
    const auto anchorX = static_cast<int16_t>(message.WParam & 0xFFFF);
    const auto anchorY = static_cast<int16_t>((message.WParam >> 16) & 0xFFFF);
    const ShiftState none = ShiftState::None;
    const intptr_t previous = lastEvent_;
    lastEvent_ = message.LParam;
    switch (message.LParam) {
    case kWmMouseMove:
        MouseMove(none, x, y);
        break;
    case kWmLButtonDown:
        MouseDown(MouseButton::Left, none, x, y);
        break;
    case kWmLButtonUp:
        MouseUp(MouseButton::Left, none, x, y);
        break;
    case kWmRButtonDown:
        MouseDown(MouseButton::Right, none, x, y);
        break;
    case kWmRButtonUp:
        MouseUp(MouseButton::Right, none, x, y);
        break;
    case kWmMButtonDown:
        MouseDown(MouseButton::Middle, none, x, y);
        break;
    case kWmMButtonUp:
        MouseUp(MouseButton::Middle, none, x, y);
        break;
    case kWmLButtonDblClk:
    case kWmRButtonDblClk:
    case kWmMButtonDblClk:
        DblClick();
        break;
    case kNinKeySelect:
        KeySelect(anchorX, anchorY);
        break;
    case kWmContextMenu:
        // Right after a right click's release the shell sends one too: the press has opened the
        // menu already. A press whose release the menu took is followed by none.
        if (previous != kWmRButtonUp) KeySelect(anchorX, anchorY);
        break;
    default:
        break;
    }
    message.Result = 0;
}

void TCustomWinTaskbar::Notification(Component* component, Operation operation) {
    Component::Notification(component, operation);
    if (operation == Operation::Remove && component != nullptr &&
        component == static_cast<Component*>(popupMenu_)) {
        // The menu is being destroyed elsewhere; with the pointer cleared, ShowPopupMenu does
        // nothing instead of using a dead object.
        popupMenu_ = nullptr;
    }
}

void TCustomWinTaskbar::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TCustomWinTaskbar::MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TCustomWinTaskbar::MouseMove(ShiftState shift, int32_t x, int32_t y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TCustomWinTaskbar::MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TCustomWinTaskbar::KeySelect(int32_t, int32_t) {}

void TWinTaskbar::KeySelect(int32_t x, int32_t y) {
    if (!MenuOpen()) ShowPopupMenu(x, y);
}

void TWinTaskbar::DblClick() {
    if (!OnDblClick) return;
    // A left double-click arrives as down, up, double-click, up. The first up has already raised a
    // click, so the flag makes MouseUp swallow the second.
    IgnoreNextClick = true;
    Shell().SetForeground(OwnerWindow());
    OnDblClick(this);
}

void TWinTaskbar::MouseDown(MouseButton button, ShiftState, int32_t x, int32_t y) {
    // The menu opens on the press, not the release. This override does not call the base, so
    // OnMouseDown is not raised from here.
    if (button == MouseButton::Right) ShowPopupMenu(x, y);
}

void TWinTaskbar::MouseUp(MouseButton button, ShiftState, int32_t, int32_t) {
    if (button != MouseButton::Left) return;
    if (IgnoreNextClick) {
        IgnoreNextClick = false;
        return;
    }
    Click();
}

void TWinTaskbar::Click() {
    if (!OnClick) return;
    // Brought forward before the handler runs, so that a window it opens can take the focus.
    Shell().SetForeground(OwnerWindow());
    OnClick(this);
}

}  // namespace morvane
