// The fonts and brushes the controls are drawn with: the form's font at 96 DPI and the solid
// brushes, made once for the whole program, and the fonts a form at another DPI makes for itself.
#pragma once

#include <windows.h>

#include <cstdint>

#include "toolkit/handles.h"

namespace morvane::toolkit {

// The form's font, 11 pixels high at 96 DPI, plain, bold or underlined, in a face that has the
// letters of the language in use: "MS Sans Serif" for English (and for any language whose letters
// it has), else its scalable twin; for Japanese and Chinese a face of their own. One of each for
// the whole program, at 96 DPI.
HFONT SharedFont(bool bold = false, bool underline = false);
// The form's font at `dpi` (11 design pixels scaled), for a form at another DPI, which owns it.
FontHandle MakeFormFont(int dpi, bool bold, bool underline);
// The system's status font (the one tooltips take) at `dpi`, in the form's face when the system's
// lacks the letters of the language in use; null when the system tells none.
FontHandle MakeStatusFont(int dpi);
// Whether the system's status face has the letters of the language in use.
bool StatusFontHasTheLetters();
// A solid brush of 0xRRGGBB, one per colour for the whole program.
HBRUSH SharedBrush(uint32_t rgb);
COLORREF ToColorRef(uint32_t rgb);

}  // namespace morvane::toolkit
