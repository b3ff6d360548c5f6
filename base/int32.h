// 64-bit arithmetic brought back to 32 bits.
#pragma once

#include <cstdint>
#include <limits>

namespace morvane {

// `value` in 32 bits, a value beyond the range saturating at its end.
constexpr int32_t SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace morvane
