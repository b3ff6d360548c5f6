// A pop-up menu with items, separators and Ctrl+letter shortcuts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "base/callback.h"
#include "base/component.h"
#include "toolkit/handles.h"

namespace morvane::toolkit {

// A row of a menu's constant table.
struct MenuItem {
    const char* name;
    const char* caption;  // "-" is a separator; "&" marks the access letter
    char shortcutKey;     // 'I' for Ctrl+I; 0 for none
    uint8_t command;      // what the menu's handler is given when the item is chosen; 0: nothing
};

class PopupMenu : public PopupMenuComponent {
public:
    // `items` is a table that outlives the menu; `onCommand` runs an item's command.
    PopupMenu(Component* owner, std::span<const MenuItem> items,
              Callback<void(uint8_t command)> onCommand);

    // Opens the menu at a screen position for the owner form's window, returns when it has
    // closed, then runs the chosen item's handler.
    void Popup(int32_t x, int32_t y) override;
    // The same with (x, y) the menu's top-left corner, or its bottom-left one when `above`; where
    // the menu does not fit there, the system keeps it off `exclude` (screen pixels), moving it
    // above or below that first.
    void PopupBeside(int32_t x, int32_t y, bool above, const RECT& exclude);

    // Runs the item whose shortcut a key-down message is; true when it was one.
    bool HandleShortcut(const MSG& msg);

    std::span<const MenuItem> Items() const { return items_; }
    HMENU Handle() const { return menu_.get(); }

private:
    void Track(int32_t x, int32_t y, UINT flags, TPMPARAMS* params);
    void Run(UINT id);

    std::span<const MenuItem> items_;
    Callback<void(uint8_t command)> onCommand_;
    MenuHandle menu_;
};

}  // namespace morvane::toolkit
