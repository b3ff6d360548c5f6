// The built-in scheme at a larger scale.
#pragma once

#include "app/scaling.h"
#include "app/strip.h"

namespace morvane {

// Lays the built-in strip's 177 x 21 pixels out on `size` (at least that) in blocks of one colour:
// the columns and rows that hold its one-pixel lines and dots stay as many pixels wide as the
// scale's whole part, and its faces and the track's floor share the rest evenly. Its lines stay
// crisp and of one width at every scale; at a whole scale every pixel is a square block.
PixelScaler BuiltinStripScaler(StripSize size);

}  // namespace morvane
