// The strip's translucency and whether clicks pass through it, from the settings. Standard C++.
#pragma once

#include <cstdint>

#include "app/settings.h"

namespace morvane {

// How the strip's window is made: layered (with a constant alpha) only when it is translucent or
// lets clicks through; a strip at full opacity that takes clicks is a plain window, as before.
struct Translucency {
    bool Layered = false;
    bool ClickThrough = false;  // no mouse input at all: the window below gets it
    uint8_t Alpha = 255;        // the layered window's alpha, 0..255
    friend bool operator==(const Translucency&, const Translucency&) = default;
};

// Opacity is taken within 20..100 percent (a value outside is moved to the nearer end), the alpha
// rounded from it; ClickThrough counts when nonzero.
Translucency TranslucencyFor(const MonitorSettings& settings);

}  // namespace morvane
