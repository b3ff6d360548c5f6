/*
 * Keeps a form's fonts in step with its DPI: Change hands the old set out and Font refills the
 * slots on demand, while the two size methods leave that state alone.
 */
#include "toolkit/form_dpi.h"

#include <utility>

#include "toolkit/gdi_cache.h"

namespace morvane::toolkit {

HFONT FormDpi::Font(bool bold, bool underline) const {
    if (dpi_ == kDesignDpi) return SharedFont(bold, underline);
    // Bold adds 1 and underline 2, so bold underlined takes slot 3.
    FontHandle& font = fonts_[(bold ? 1 : 0) + (underline ? 2 : 0)];
    if (!font) font = MakeFormFont(dpi_, bold, underline);
    return font.get();
}

SIZE FormDpi::WindowSizeAt(int dpi, DWORD style, DWORD exStyle) const {
    const bool scaled = !pixelClientSize_;
    RECT rect{0, 0, scaled ? Scale(clientSize_.cx, dpi) : clientSize_.cx,
              scaled ? Scale(clientSize_.cy, dpi) : clientSize_.cy};
    AdjustWindowRectForDpi(rect, style, exStyle, dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

RECT FormDpi::RectAfterChange(const RECT& suggested, SIZE kept) const {
    if (!pixelClientSize_) return suggested;
    return {suggested.left, suggested.top, suggested.left + kept.cx, suggested.top + kept.cy};
}

bool FormDpi::Change(int dpi, std::array<FontHandle, 4>& oldFonts, bool remake) {
    if (dpi <= 0 || (dpi == dpi_ && !remake)) return false;
    // Moving closes any fonts `oldFonts` still held, so a caller must not pass a set its controls
    // still use.
    oldFonts = std::move(fonts_);
    fonts_ = {};
    dpi_ = dpi;
    return true;
}

}  // namespace morvane::toolkit
