#include "toolkit/gdi_cache.h"

#include <utility>
#include <vector>

#include "toolkit/dpi.h"

namespace morvane::toolkit {

COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

FontHandle MakeFormFont(int dpi, bool bold, bool underline) {
    // The named face at 96 DPI. Above it, a scalable face with its metrics: the named one is a
    // bitmap face on Windows and Wine 10, without most scaled sizes (20 pixels where 22 are asked
    // at 200 %). "Microsoft Sans Serif" is its outline twin on Windows; Wine, which has none, gives
    // its scalable sans face for it, as Wine 8 does for the named one.
    const bool scaled = dpi > kDesignDpi;
    return FontHandle(CreateFontW(-Scale(11, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  underline, FALSE, DEFAULT_CHARSET,
                                  scaled ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  scaled ? L"Microsoft Sans Serif" : L"MS Sans Serif"));
}

HFONT SharedFont(bool bold, bool underline) {
    static FontHandle fonts[4];
    FontHandle& font = fonts[(bold ? 1 : 0) + (underline ? 2 : 0)];
    if (!font) font = MakeFormFont(kDesignDpi, bold, underline);
    return font.get();
}

FontHandle MakeStatusFont(int dpi) {
    LOGFONTW font;
    if (!StatusFontForDpi(font, dpi)) return FontHandle();
    return FontHandle(CreateFontIndirectW(&font));
}

HBRUSH SharedBrush(uint32_t rgb) {
    // A few colours at most, so a list searched in turn.
    static std::vector<std::pair<uint32_t, BrushHandle>> brushes;
    for (const auto& [colour, brush] : brushes)
        if (colour == rgb) return brush.get();
    const HBRUSH brush = CreateSolidBrush(ToColorRef(rgb));
    if (brush) brushes.emplace_back(rgb, BrushHandle(brush));
    return brush;
}

}  // namespace morvane::toolkit
