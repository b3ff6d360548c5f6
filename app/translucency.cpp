/*
 * Turns the opacity and click-through settings into window attributes: 20 % gives alpha 51 and 100
 * % gives 255, and click-through alone makes the window layered even at full opacity.
 */
#include "app/translucency.h"

#include <algorithm>

namespace morvane {
namespace {
constexpr int32_t kMinOpacity = 20;
constexpr int32_t kMaxOpacity = 100;
}  // namespace

Translucency TranslucencyFor(const MonitorSettings& settings) {
    const int32_t opacity = std::clamp(settings.Opacity, kMinOpacity, kMaxOpacity);
    Translucency t;
    t.ClickThrough = settings.ClickThrough != 0;
    t.Layered = opacity < kMaxOpacity || t.ClickThrough;
    t.Alpha = static_cast<uint8_t>((opacity * 255 + kMaxOpacity / 2) / kMaxOpacity);
    return t;
}

}  // namespace morvane
