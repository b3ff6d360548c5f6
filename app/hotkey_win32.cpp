/*
 * Registers the hot key a stored value names; held_ records only what the system granted, and
 * releasing and probing both go by it.
 */
#include "app/hotkey_win32.h"

#include <commctrl.h>

namespace morvane {

static_assert(kHotKeyShift == HOTKEYF_SHIFT && kHotKeyControl == HOTKEYF_CONTROL &&
              kHotKeyAlt == HOTKEYF_ALT && kHotKeyExtended == HOTKEYF_EXT);
static_assert(kModAlt == MOD_ALT && kModControl == MOD_CONTROL && kModShift == MOD_SHIFT &&
              kModNoRepeat == MOD_NOREPEAT);

void MenuHotKey::Hold(HWND window, int32_t hotKey) {
    const std::optional<HotKeyBinding> wanted = HotKeyFor(hotKey);
    if (wanted == held_) return;  // never let go of a key only to ask for it again
    Release(window);
    // On failure held_ stays empty, so the next Hold with this value tries again.
    if (wanted && RegisterHotKey(window, kId, wanted->Modifiers, wanted->Key)) held_ = wanted;
}

void MenuHotKey::Release(HWND window) {
    if (held_) UnregisterHotKey(window, kId);
    held_.reset();
}

bool MenuHotKey::Taken(HWND window, int32_t hotKey) const {
    const std::optional<HotKeyBinding> wanted = HotKeyFor(hotKey);
    // The held key must skip the probe: registering it twice fails, which would read as taken.
    if (!wanted || wanted == held_) return false;
    if (!RegisterHotKey(window, kProbeId, wanted->Modifiers, wanted->Key)) return true;
    UnregisterHotKey(window, kProbeId);
    return false;
}

}  // namespace morvane
