#include "app/hotkey.h"

namespace morvane {
namespace {

// The virtual keys that are no key of a hot key: the mouse buttons (Ctrl+Break, 0x03, is a key),
// the modifiers, alone or by side, the Windows keys, and 0xFF, which names none.
bool IsKeyOfAHotKey(uint32_t key) {
    switch (key) {
    case 0x00:
    case 0x01:  // the left button
    case 0x02:  // the right button
    case 0x04:  // the middle button
    case 0x05:  // the first extra button
    case 0x06:  // the second extra button
    case 0x10:  // Shift
    case 0x11:  // Ctrl
    case 0x12:  // Alt
    case 0x5B:  // the left Windows key
    case 0x5C:  // the right Windows key
    case 0xA0:  // the left and right Shift, Ctrl and Alt
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0xFF:
        return false;
    default:
        return true;
    }
}

}  // namespace

std::optional<HotKeyBinding> HotKeyFor(int32_t hotKey) {
    constexpr uint32_t kFlags = kHotKeyShift | kHotKeyControl | kHotKeyAlt | kHotKeyExtended;
    if (hotKey <= 0 || hotKey > 0xFFFF) return std::nullopt;
    const auto value = static_cast<uint32_t>(hotKey);
    const uint32_t key = value & 0xFFu;
    const uint32_t flags = value >> 8;
    if ((flags & ~kFlags) != 0 || !IsKeyOfAHotKey(key)) return std::nullopt;
    HotKeyBinding binding{kModNoRepeat, key};
    if (flags & kHotKeyShift) binding.Modifiers |= kModShift;
    if (flags & kHotKeyControl) binding.Modifiers |= kModControl;
    if (flags & kHotKeyAlt) binding.Modifiers |= kModAlt;
    return binding;
}

}  // namespace morvane
