// The menu's hot key: the stored value (the hot-key control's) and the system-wide registration
// it stands for.
#pragma once

#include <cstdint>
#include <optional>

namespace morvane {

// The stored value is what the system's hot-key control gives: the virtual key in the low byte,
// these modifier flags in the byte above it; 0 is no hot key.
inline constexpr uint32_t kHotKeyShift = 0x01;
inline constexpr uint32_t kHotKeyControl = 0x02;
inline constexpr uint32_t kHotKeyAlt = 0x04;
inline constexpr uint32_t kHotKeyExtended = 0x08;  // an extended key; the virtual key says it all

// The modifiers of a system-wide registration: another order than the control's flags (Alt and
// Shift are swapped), and a key held down gives one press, not a press per repeat.
inline constexpr uint32_t kModAlt = 0x0001;
inline constexpr uint32_t kModControl = 0x0002;
inline constexpr uint32_t kModShift = 0x0004;
inline constexpr uint32_t kModNoRepeat = 0x4000;

struct HotKeyBinding {
    uint32_t Modifiers = 0;  // kMod* flags, kModNoRepeat always among them
    uint32_t Key = 0;        // the virtual key
    friend bool operator==(const HotKeyBinding&, const HotKeyBinding&) = default;
};

// The registration a stored value asks for, or none: for 0, and for a value the control never
// gives, which names no key to press: bits beyond its two bytes or its four flags, no virtual key,
// a mouse button, a modifier key on its own (Shift, Ctrl, Alt, either Windows key) or 0xFF.
std::optional<HotKeyBinding> HotKeyFor(int32_t hotKey);

}  // namespace morvane
