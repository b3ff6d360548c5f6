// The menu's hot key held system-wide for the strip's window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "app/hotkey.h"

namespace morvane {

// Holds at most one key, under kId, for the window it is given; the window hears of a press as
// WM_HOTKEY with kId. A key that cannot be held is no error: it is simply not held.
class MenuHotKey {
public:
    static constexpr int kId = 1;

    // Holds the key of a stored value (HotKeyFor) in place of the one held, which is kept when it
    // is the same key. A value that names no key, or a key held elsewhere, leaves none held.
    void Hold(HWND window, int32_t hotKey);
    void Release(HWND window);
    bool Held() const { return held_.has_value(); }
    // Whether the key of a stored value cannot be held for `window` now, being held elsewhere: the
    // key held here, and a value that names no key, are not taken.
    bool Taken(HWND window, int32_t hotKey) const;

private:
    static constexpr int kProbeId = 2;  // a trial registration, given back at once
    std::optional<HotKeyBinding> held_;
};

}  // namespace morvane
