// The strip's translucency and clicks through on its window.
#pragma once

#include <windows.h>

#include "app/translucency.h"

namespace morvane {

// Gives `window` the layered and transparent extended styles and the alpha that `translucency`
// says, or takes them away: a window neither translucent nor click-through is not layered.
void SetTranslucency(HWND window, const Translucency& translucency);

}  // namespace morvane
