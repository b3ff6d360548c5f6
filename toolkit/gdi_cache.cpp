#include "toolkit/gdi_cache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/languages.h"
#include "base/texts.h"
#include "toolkit/dpi.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

namespace {

// The design's face, a bitmap face on Windows and Wine 10, and its scalable twin: "Microsoft Sans
// Serif" on Windows; Wine, which has none, gives its scalable sans face for it.
constexpr wchar_t kDesignFace[] = L"MS Sans Serif";
constexpr wchar_t kScalableFace[] = L"Microsoft Sans Serif";

// Every character the language in use shows, but the line and tab controls.
std::wstring LettersInUse() {
    std::wstring letters;
    for (size_t i = 1; i < kTextCount; ++i) letters += Widen(Tr(TextId::At(i)));
    letters.erase(std::remove_if(letters.begin(), letters.end(),
                                 [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; }),
                  letters.end());
    return letters;
}

// Whether the face the system gives for `face` has a glyph for every one of `letters`.
bool HasGlyphs(const wchar_t* face, BYTE charset, BYTE precision, const std::wstring& letters) {
    const FontHandle font(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                                      precision, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, face));
    HDC dc = CreateCompatibleDC(nullptr);
    if (!font || !dc) {
        if (dc) DeleteDC(dc);
        return false;
    }
    std::vector<WORD> glyphs(letters.size());
    DWORD done;
    {
        const SelectedObject selected(dc, font.get());
        done = GetGlyphIndicesW(dc, letters.c_str(), static_cast<int>(letters.size()),
                                glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    }
    DeleteDC(dc);
    return done != GDI_ERROR && std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
}

// A search of the installed faces for the first that has every one of `letters`.
struct FaceSearch {
    const std::wstring& letters;
    BYTE charset;
    bool proportionalOnly;
    wchar_t found[LF_FACESIZE] = {};
};

int CALLBACK TakeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto& search = *reinterpret_cast<FaceSearch*>(param);
    // A face named with '@' is its twin for vertical writing.
    if (font->lfFaceName[0] == L'@') return 1;
    if (search.proportionalOnly && (font->lfPitchAndFamily & 3) == FIXED_PITCH) return 1;
    if (!HasGlyphs(font->lfFaceName, search.charset, OUT_DEFAULT_PRECIS, search.letters)) return 1;
    wcsncpy(search.found, font->lfFaceName, LF_FACESIZE - 1);
    return 0;
}

// The first installed face named `face` (any, when empty) with `charset` that has the letters.
bool FindFace(FaceSearch& search, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = search.charset;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    EnumFontFamiliesExW(dc, &wanted, &TakeFace, reinterpret_cast<LPARAM>(&search), 0);
    DeleteDC(dc);
    return search.found[0] != L'\0';
}

// The face a form's texts are drawn in, for one language.
struct FormFace {
    // Latin and Cyrillic: the design's face at 96 DPI when it has the language's letters, its
    // scalable twin above. Otherwise `name` at every DPI.
    bool design = true;
    wchar_t name[LF_FACESIZE] = {};
    BYTE charset = DEFAULT_CHARSET;
    BYTE precision = OUT_DEFAULT_PRECIS;
    bool operator==(const FormFace& other) const {
        return design == other.design && charset == other.charset &&
               std::wcscmp(name, other.name) == 0;
    }
};

// Japanese and Chinese: the language's own interface face when it is installed, else the first
// face installed with the script's character set that has the language's letters, a proportional
// one first, as the systems' interface faces are (a font linked to a face does not count: the
// glyphs are looked up in the one selected font).
FormFace EastAsianFace(Script script, const std::wstring& letters) {
    const bool japanese = script == Script::Japanese;
    FormFace chosen;
    chosen.design = false;
    chosen.charset = japanese ? SHIFTJIS_CHARSET : GB2312_CHARSET;
    static const wchar_t* const kJapanese[] = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};
    static const wchar_t* const kChinese[] = {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun"};
    FaceSearch own{letters, chosen.charset, false};
    FaceSearch proportional{letters, chosen.charset, true};
    FaceSearch any{letters, chosen.charset, false};
    const wchar_t* found = kScalableFace;
    for (const wchar_t* face : japanese ? std::span<const wchar_t* const>(kJapanese)
                                        : std::span<const wchar_t* const>(kChinese))
        if (FindFace(own, face)) break;
    if (own.found[0])
        found = own.found;
    else if (FindFace(proportional, L""))
        found = proportional.found;
    else if (FindFace(any, L""))
        found = any.found;
    wcsncpy(chosen.name, found, LF_FACESIZE - 1);
    return chosen;
}

FormFace FindFormFace(const Language& language) {
    FormFace face;
    if (&language == &EnglishLanguage()) return face;
    const std::wstring letters = LettersInUse();
    if (language.script == Script::Japanese || language.script == Script::SimplifiedChinese)
        return EastAsianFace(language.script, letters);
    // The bitmap face of a Western system lacks the letters of other code pages (ą, ł, Cyrillic).
    if (HasGlyphs(kDesignFace, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, letters)) return face;
    face.design = false;
    face.precision = OUT_TT_ONLY_PRECIS;
    wcsncpy(face.name, kScalableFace, LF_FACESIZE - 1);
    return face;
}

// Found again only when the language in use changes.
const FormFace& FaceInUse() {
    static const Language* language = nullptr;
    static FormFace face;
    if (language != &LanguageInUse()) {
        language = &LanguageInUse();
        face = FindFormFace(*language);
    }
    return face;
}

}  // namespace

FontHandle MakeFormFont(int dpi, bool bold, bool underline) {
    const FormFace& face = FaceInUse();
    // Above 96 DPI the design's face is its scalable twin: the named one is a bitmap face on
    // Windows and Wine 10, without most scaled sizes (20 pixels where 22 are asked at 200 %).
    const bool scaled = dpi > kDesignDpi;
    const wchar_t* name = !face.design ? face.name : scaled ? kScalableFace : kDesignFace;
    const BYTE precision = !face.design ? face.precision
                           : scaled     ? OUT_TT_ONLY_PRECIS
                                        : OUT_DEFAULT_PRECIS;
    return FontHandle(CreateFontW(-Scale(11, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  underline, FALSE, face.charset, precision, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name));
}

HFONT SharedFont(bool bold, bool underline) {
    // One set for each face a language in use took: a form made earlier may still hold its fonts.
    struct Fonts {
        FormFace face;
        FontHandle fonts[4];
    };
    static std::vector<std::unique_ptr<Fonts>> made;
    const FormFace& face = FaceInUse();
    auto found =
        std::find_if(made.begin(), made.end(), [&](const auto& f) { return f->face == face; });
    if (found == made.end()) {
        made.push_back(std::make_unique<Fonts>());
        made.back()->face = face;
        found = made.end() - 1;
    }
    FontHandle& font = (*found)->fonts[(bold ? 1 : 0) + (underline ? 2 : 0)];
    if (!font) font = MakeFormFont(kDesignDpi, bold, underline);
    return font.get();
}

bool StatusFontHasTheLetters() { return FaceInUse().charset == DEFAULT_CHARSET; }

FontHandle MakeStatusFont(int dpi) {
    LOGFONTW font;
    if (!StatusFontForDpi(font, dpi)) return FontHandle();
    // The system's status face lacks the East Asian letters: the form's face at its height.
    const FormFace& face = FaceInUse();
    if (face.charset != DEFAULT_CHARSET) {
        wcsncpy(font.lfFaceName, face.name, LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font.lfCharSet = face.charset;
    }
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
