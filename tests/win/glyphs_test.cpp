// Every text of every language, in the fonts the forms draw it in, has a glyph for each of its
// characters: none is drawn as the missing glyph's box.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/languages.h"
#include "base/texts.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/handles.h"
#include "toolkit/text.h"

namespace morvane {
namespace {

// The characters a text is drawn with: not the line and tab controls, not a caption's access
// marks ("&&" stands for "&").
std::wstring DrawnCharacters(std::string_view text) {
    std::wstring drawn;
    const std::wstring wide = toolkit::Widen(text);
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (c == L'\r' || c == L'\n' || c == L'\t') continue;
        if (c == L'&' && ++i == wide.size()) break;
        drawn += wide[i];
    }
    return drawn;
}

// The characters of `text` for which the selected font has no glyph.
std::wstring Missing(HDC dc, const std::wstring& text) {
    std::wstring missing;
    if (text.empty()) return missing;
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return text;
    for (size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF) missing += text[i];
    return missing;
}

class GlyphTest : public testing::TestWithParam<const char*> {
protected:
    void TearDown() override { UseLanguage(EnglishLanguage()); }
};

TEST_P(GlyphTest, EveryTextHasAGlyphForEachCharacterInTheFormsFonts) {
    const Language* language = FindLanguage(GetParam());
    ASSERT_NE(language, nullptr);
    UseLanguage(*language);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    for (const int dpi : {96, 144, 192})
        for (const bool bold : {false, true}) {
            const toolkit::FontHandle made = toolkit::MakeFormFont(dpi, bold, false);
            toolkit::FontHandle status;
            if (!bold) status = toolkit::MakeStatusFont(dpi);  // the hints' tooltip
            for (const HFONT font :
                 {made.get(), dpi == 96 ? toolkit::SharedFont(bold) : nullptr, status.get()}) {
                if (!font) continue;
                const HGDIOBJ old = SelectObject(dc, font);
                wchar_t face[LF_FACESIZE] = {};
                GetTextFaceW(dc, LF_FACESIZE, face);
                for (size_t i = 1; i < kTextCount; ++i) {
                    const std::string_view text = Tr(TextId::At(i));
                    EXPECT_EQ(Missing(dc, DrawnCharacters(text)), L"")
                        << '"' << text << "\" in " << toolkit::Narrow(face) << " at " << dpi
                        << (bold ? " DPI, bold" : " DPI");
                }
                SelectObject(dc, old);
            }
        }
    DeleteDC(dc);
}

std::vector<const char*> EveryLanguage() {
    std::vector<const char*> tags;
    for (const Language* language : Languages()) tags.push_back(language->tag);
    return tags;
}

INSTANTIATE_TEST_SUITE_P(Languages, GlyphTest, testing::ValuesIn(EveryLanguage()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace morvane
