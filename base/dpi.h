// Lengths at a screen's DPI: every layout and picture of the program is designed at 96 DPI and
// scaled by dpi / 96. Shared by the portable code and the toolkit.
#pragma once

#include <cstdint>

#include "base/int32.h"

namespace morvane {

inline constexpr int32_t kBaseDpi = 96;  // scale 1: the size every design is drawn for

// value * dpi / 96 rounded to the nearest whole number, halves away from zero, as MulDiv rounds.
// A result beyond the 32-bit range saturates at its end.
constexpr int32_t ScaleLength(int32_t value, int32_t dpi) {
    const int64_t product = int64_t{value} * dpi;
    const int64_t magnitude = ((product < 0 ? -product : product) + kBaseDpi / 2) / kBaseDpi;
    return SaturateToInt32(product < 0 ? -magnitude : magnitude);
}

}  // namespace morvane
