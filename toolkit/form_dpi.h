// A form's DPI: the one its window is laid out at, the form's font there, and the window's size
// for the form's client area at a DPI. The client area is designed at 96 DPI and scaled, or, for a
// form that sizes itself in pixels (pixelClientSize), kept as it is at every DPI.
#pragma once

#include <windows.h>

#include <array>

#include "toolkit/dpi.h"
#include "toolkit/handles.h"

namespace morvane::toolkit {

class FormDpi {
public:
    FormDpi(SIZE clientSize, bool pixelClientSize)
        : clientSize_(clientSize), pixelClientSize_(pixelClientSize) {}

    // 96 until the window exists.
    int Dpi() const { return dpi_; }
    // The form's font ("MS Sans Serif", 11 design pixels high) at the form's DPI.
    HFONT Font(bool bold = false, bool underline = false) const;

    bool PixelClientSize() const { return pixelClientSize_; }
    // In design pixels, or in pixels with pixelClientSize.
    SIZE ClientSize() const { return clientSize_; }
    void SetClientSize(SIZE size) { clientSize_ = size; }
    // The window's size, for a window of these styles, around the client area at `dpi`.
    SIZE WindowSizeAt(int dpi, DWORD style, DWORD exStyle) const;
    // The window's rectangle after a change of DPI, from the one the system suggests: that one,
    // or, with pixelClientSize, its top-left corner with the window's size `kept`.
    RECT RectAfterChange(const RECT& suggested, SIZE kept) const;

    // Takes the new DPI (a window's first, or a change). The fonts at the old one are handed back:
    // the caller keeps them until the controls hold the new ones. False when it is no change,
    // unless `remake` asks for the fonts at the same DPI made again.
    bool Change(int dpi, std::array<FontHandle, 4>& oldFonts, bool remake = false);

private:
    SIZE clientSize_;
    bool pixelClientSize_;
    int dpi_ = kDesignDpi;
    // The fonts at dpi_ (plain, bold, underlined, both), made when first asked for; at 96 DPI the
    // program's shared ones serve.
    mutable std::array<FontHandle, 4> fonts_;
};

}  // namespace morvane::toolkit
