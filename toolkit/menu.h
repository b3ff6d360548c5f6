// A pop-up menu with items, separators and Ctrl+letter shortcuts.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "base/callback.h"
#include "base/component.h"
#include "toolkit/handles.h"

namespace morvane::toolkit {

struct MenuItem {
    // Literals, as the menu's table gives them.
    std::string_view name;
    std::string_view caption;  // "-" is a separator; "&" marks the access letter
    char shortcutKey = 0;      // 'I' for Ctrl+I; 0 for none
    Callback<void()> onClick;
};

class PopupMenu : public PopupMenuComponent {
public:
    PopupMenu(Component* owner, std::vector<MenuItem> items);

    // Opens the menu at a screen position for the owner form's window, returns when it has
    // closed, then runs the chosen item's handler.
    void Popup(int32_t x, int32_t y) override;
    // The same with (x, y) the menu's top-left corner, or its bottom-left one when `above`; where
    // the menu does not fit there, the system keeps it off `exclude` (screen pixels), moving it
    // above or below that first.
    void PopupBeside(int32_t x, int32_t y, bool above, const RECT& exclude);

    // Each item's caption, and its shortcut, in the language in use.
    void Retext();

    // Runs the item whose shortcut a key-down message is; true when it was one.
    bool HandleShortcut(const MSG& msg);

    const std::vector<MenuItem>& Items() const { return items_; }
    HMENU Handle() const { return menu_.get(); }

private:
    void Track(int32_t x, int32_t y, UINT flags, TPMPARAMS* params);
    void Run(UINT id);

    std::vector<MenuItem> items_;
    MenuHandle menu_;
};

}  // namespace morvane::toolkit
