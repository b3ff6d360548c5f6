/*
 * Checks the translation of a stored hot key number into the modifiers and key to register, or
 * into nothing when the number names no usable key. A single table holds accepted and refused
 * values, and each goes through HotKeyFor on its own, so the order of rows does not matter.
 */
#include "app/hotkey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace morvane {
namespace {

// The stored value: the virtual key in the low byte, the control's flags above it (Shift 1,
// Ctrl 2, Alt 4, extended 8). The registration: Alt 1, Ctrl 2, Shift 4, no repeat 0x4000.
TEST(HotKeyFor, TranslatesTheControlsValueToARegistration) {
    // Expected in every accepted binding, even one without modifiers, so that holding the key down
    // does not fire it again.
    constexpr uint32_t kNoRepeat = 0x4000;
    // For example 0x064D splits into key 0x4D, 'M', and flags 6, Ctrl 2 plus Alt 4, which register
    // as 2 | 1. The extended flag is accepted but dropped: 0x0F2E registers only 7 for its
    // modifiers. Key 3 is valid although its neighbours 1, 2, 4, 5 and 6 are mouse buttons, so a
    // plain range check would not do.
    const struct {
        const char* name;
        int32_t stored;
        std::optional<HotKeyBinding> expected;
    } cases[] = {
        {"none", 0, std::nullopt},
        {"Ctrl+Alt+M", 0x064D, HotKeyBinding{kNoRepeat | 2 | 1, 'M'}},
        {"Shift+F1: Shift is 1 stored, 4 registered", 0x0170, HotKeyBinding{kNoRepeat | 4, 0x70}},
        {"Alt+F1: Alt is 4 stored, 1 registered", 0x0470, HotKeyBinding{kNoRepeat | 1, 0x70}},
        {"Ctrl+Shift+M", 0x034D, HotKeyBinding{kNoRepeat | 2 | 4, 'M'}},
        {"Ctrl+Shift+Alt+Delete, extended", 0x0F2E, HotKeyBinding{kNoRepeat | 7, 0x2E}},
        {"extended alone: no modifier", 0x0824, HotKeyBinding{kNoRepeat, 0x24}},
        {"F12 without a modifier", 0x007B, HotKeyBinding{kNoRepeat, 0x7B}},
        {"Ctrl+Break (virtual key 3)", 0x0203, HotKeyBinding{kNoRepeat | 2, 0x03}},
        {"the highest key", 0x02FE, HotKeyBinding{kNoRepeat | 2, 0xFE}},
        {"modifiers without a key", 0x0600, std::nullopt},
        {"a flag beyond the four", 0x104D, std::nullopt},
        {"beyond two bytes", 0x1064D, std::nullopt},
        {"negative", -0x064D, std::nullopt},
        {"the lowest integer", INT32_MIN, std::nullopt},
        {"the left mouse button", 0x0201, std::nullopt},
        {"the right mouse button", 0x0202, std::nullopt},
        {"the middle mouse button", 0x0204, std::nullopt},
        {"an extra mouse button", 0x0205, std::nullopt},
        {"the other extra mouse button", 0x0206, std::nullopt},
        {"Shift as the key", 0x0210, std::nullopt},
        {"Ctrl as the key", 0x0111, std::nullopt},
        {"Alt as the key", 0x0212, std::nullopt},
        {"the left Windows key", 0x025B, std::nullopt},
        {"the right Windows key", 0x025C, std::nullopt},
        {"the left Shift", 0x02A0, std::nullopt},
        {"the right Alt", 0x02A5, std::nullopt},
        {"0xFF, no key", 0x02FF, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<HotKeyBinding> got = HotKeyFor(c.stored);
        // Compares presence as well as content. The message prints decimal numbers, so Ctrl+Alt+M
        // reads 16387 + 77.
        EXPECT_EQ(got, c.expected)
            << c.name << ": got "
            << (got ? std::to_string(got->Modifiers) + " + " + std::to_string(got->Key)
                    : std::string("none"));
    }
}

}  // namespace
}  // namespace morvane
