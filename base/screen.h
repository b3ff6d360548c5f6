// The screen port's vocabulary: the primary display's size.
#pragma once

#include <cstdint>

namespace morvane {

// The primary display in pixels.
struct ScreenSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

}  // namespace morvane
