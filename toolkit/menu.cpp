#include "toolkit/menu.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "base/texts.h"
#include "toolkit/application.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

// Must stay above 0, because TrackPopupMenuEx returns 0 when nothing was chosen. The item at index
// 2 gets id 102.
constexpr UINT kFirstId = 100;

}  // namespace

PopupMenu::PopupMenu(Component* owner, std::span<const MenuItem> items,
                     Callback<void(uint8_t command)> onCommand)
    : PopupMenuComponent(owner),
      items_(items),
      onCommand_(std::move(onCommand)),
      menu_(CreatePopupMenu()) {
    if (!menu_) ThrowLastError("Creating the menu");
    for (size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = items_[i];
        BOOL appended;
        if (std::string_view(item.caption) == "-") {
            appended = AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            std::string text(Translate(item.caption));
            if (item.shortcutKey) {
                text += '\t';
                AppendFormat(text, "Ctrl+%s", {std::string_view(&item.shortcutKey, 1)});
            }
            appended = AppendMenuW(menu_.get(), MF_STRING, kFirstId + i, Widen(text).c_str());
        }
        if (!appended) ThrowLastError("Adding a menu item");
    }
}

void PopupMenu::Popup(int32_t x, int32_t y) { Track(x, y, 0, nullptr); }

void PopupMenu::PopupBeside(int32_t x, int32_t y, bool above, const RECT& exclude) {
    TPMPARAMS params{sizeof params, exclude};
    // TPM_VERTICAL: where the menu would cover the rectangle, it moves above or below it first.
    // (Wine 8 ignores the rectangle: the caller's corner keeps the menu off it there.)
    Track(x, y, TPM_VERTICAL | (above ? TPM_BOTTOMALIGN : 0), &params);
}

void PopupMenu::Track(int32_t x, int32_t y, UINT flags, TPMPARAMS* params) {
    FormComponent* form = Owner() ? Owner()->AsForm() : nullptr;
    const HWND owner = form ? reinterpret_cast<HWND>(form->WindowHandle()) : nullptr;
    UINT id = 0;
    bool quitting = false;
    {
        const Application::MenuLoop loop;
        id = TrackPopupMenuEx(menu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY | flags,
                              x, y, owner, params);
        quitting = loop.Quitting();
    }
    if (id && !quitting) Run(id);
}

bool PopupMenu::HandleShortcut(const MSG& msg) {
    // AltGr arrives as Ctrl+Alt, so the Alt test keeps typed characters from firing shortcuts.
    if (msg.message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000) ||
        (GetKeyState(VK_MENU) & 0x8000) || (GetKeyState(VK_SHIFT) & 0x8000))
        return false;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].shortcutKey && msg.wParam == static_cast<WPARAM>(items_[i].shortcutKey)) {
            Run(kFirstId + static_cast<UINT>(i));
            return true;
        }
    }
    return false;
}

void PopupMenu::Run(UINT id) {
    const size_t index = id - kFirstId;
    if (index >= items_.size()) return;
    const uint8_t command = items_[index].command;
    if (command && onCommand_) Application::Guard([&] { onCommand_(command); });
}

}  // namespace morvane::toolkit
