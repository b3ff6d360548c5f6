/*
 * These tests check the language tables, the choice of a language and the lookup and formatting of
 * texts. The helpers read a language's packed texts directly, while the tests of `Tr`, `Translate`
 * and `Format` first switch the language in use, which is shared by the whole process. A test that
 * switches it therefore goes back to English before it ends, either by itself or through the
 * fixture. A small made-up language with gaps and a duplicate shows how incomplete tables behave.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/languages.h"
#include "base/texts.h"
#include "base/translation.h"

namespace morvane {
namespace {

size_t CountValues(std::string_view text) {
    size_t count = 0;
    // The search resumes two characters on, past the whole mark, so "%s% Load / %s% Free" counts 2
    // and its bare percent signs count nothing.
    for (size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at + 2))
        ++count;
    return count;
}

// The language's own text of the table's text `index`, empty where it is shown in English.
std::string_view OwnText(const Language& language, size_t index) {
    const char* at = language.texts;
    // The texts lie back to back, each ended by a NUL, so reaching one means stepping over all
    // those before it. An untranslated text still takes up its NUL; `index` must be below the
    // number of texts packed.
    for (size_t i = 0; i < index; ++i) at += std::char_traits<char>::length(at) + 1;
    return at;
}

// The code point after the text's access mark, lower-cased for the scripts the languages use;
// 0 when the text has no access letter.
char32_t AccessLetter(std::string_view text) {
    const size_t at = text.find('&');
    // A mark at the very end has no letter after it; returning here keeps `byte(0)` inside the
    // text.
    if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + 1 + i]); };
    char32_t c = byte(0);
    // Decodes UTF-8 of one to three bytes. The three-byte test comes first because such lead bytes
    // also pass the 0xC0 test. For example, the bytes D0 9D give (0x10 << 6) | 0x1D = 0x41D.
    if (c >= 0xE0)
        c = ((c & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    else if (c >= 0xC0)
        c = ((c & 0x1F) << 6) | (byte(1) & 0x3F);
    // In these three ranges (ASCII, Latin-1 and Cyrillic) the small letter lies 0x20 above the
    // capital, so 0x41D becomes 0x43D. Without this, "&A" and "&a" would count as different access
    // letters.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE) || (c >= 0x410 && c <= 0x42F)) c += 0x20;
    return c;
}

// Restores English even when a test returns early on a fatal failure, so that the next test
// doesn't start in another language.
struct UseEnglishAfterwards : ::testing::Test {
    void TearDown() override { UseLanguage(EnglishLanguage()); }
};

TEST(Languages, EachTranslatesEveryTextOnceKeepingItsValues) {
    ASSERT_EQ(Languages().size(), 10u);
    EXPECT_STREQ(Languages()[0]->tag, "en");
    // English comes first and is the reference, so only the languages after it are compared with
    // it.
    for (const Language* each : Languages().subspan(1)) {
        const Language& language = *each;
        SCOPED_TRACE(language.tag);
        EXPECT_EQ(language.missing, 0);
        EXPECT_EQ(language.repeated, 0);
        for (size_t i = 1; i < kTextCount; ++i) {
            const std::string_view own = OwnText(language, i);
            EXPECT_FALSE(own.empty()) << kEnglish[i];
            EXPECT_EQ(CountValues(own), CountValues(kEnglish[i])) << kEnglish[i] << " -> " << own;
            // Adds to the count above for texts without "%s": there, a bare percent sign must be
            // in both the English and the translation, or in neither.
            EXPECT_EQ(own.find('%') == std::string_view::npos,
                      kEnglish[i].find('%') == std::string_view::npos)
                << kEnglish[i] << " -> " << own;
        }
    }
}

// The menu's and the dialog's access letters, each group's unique in every language, and each
// text that has one in English has one in every language.
TEST(Languages, AccessLettersAreUniqueInTheMenuAndInTheDialogsOtherOptions) {
    const std::vector<std::vector<TextId>> groups = {
        {"&About...", "&Show Details", "&Preferences...", "&Quit", "&Cancel"},
        {"Start with &Windows", "&Hide while a program is full screen",
         "Warn when memory &use reaches", "Show the &load in the tray icon",
         "&Opacity :", "Let &clicks through the strip", "Menu hot &key :", "Lan&guage :"},
    };
    for (const Language* language : Languages()) {
        SCOPED_TRACE(language->tag);
        UseLanguage(*language);
        for (const auto& group : groups) {
            // Each group starts with an empty set, so a letter may serve in both: "&Cancel" and
            // "Let &clicks through the strip" share c in English.
            std::set<char32_t> letters;
            for (TextId id : group) {
                const char32_t letter = AccessLetter(Tr(id));
                EXPECT_NE(letter, 0u) << Tr(id);
                // `insert` reports false for a letter already in the set, which fails on the
                // second text that uses it.
                EXPECT_TRUE(letters.insert(letter).second) << Tr(id);
            }
        }
    }
    UseLanguage(EnglishLanguage());
}

TEST(ChooseLanguage, TheStoredTagElseWindowsTagEachByRegionLanguageOrSibling) {
    struct Case {
        const char* stored;
        const char* windows;
        const char* chosen;
    };
    // A stored tag that matches wins over Windows' tag: "es-MX" gives es despite "it-IT". An
    // unknown one, "xx", falls through to "pl-PL". Case is ignored ("PT-br"), and a sibling region
    // will do (pt-PT gives pt-BR), but the traditional Chinese tags end in English.
    const Case cases[] = {
        {"", "de-DE", "de"},    {"", "de-AT", "de"},    {"", "de", "de"},
        {"", "pt-BR", "pt-BR"}, {"", "pt-PT", "pt-BR"}, {"", "zh-CN", "zh-CN"},
        {"", "zh-SG", "zh-CN"}, {"", "zh-TW", "en"},    {"", "zh-Hant-HK", "en"},
        {"", "ja-JP", "ja"},    {"", "en-US", "en"},    {"", "sv-SE", "en"},
        {"", "", "en"},         {"fr", "de-DE", "fr"},  {"PT-br", "", "pt-BR"},
        {"en", "ru-RU", "en"},  {"xx", "pl-PL", "pl"},  {"es-MX", "it-IT", "es"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ChooseLanguage(c.stored, c.windows).tag, c.chosen)
            << "stored '" << c.stored << "', Windows '" << c.windows << "'";
}

constexpr Translation kPartial[] = {
    {"Apply", "Anwenden"},
    {"Failed to create key %s", "Schlüssel %s fehlt"},
    {"Apply", "Zweimal"},
};
constexpr auto kPartialTexts = Pack<kPartial>();
// Holds a pointer into `kPartialTexts`, which therefore has to live at least as long as this
// language.
const Language kPartialLanguage = {"xx",
                                   "Partial",
                                   kPartialTexts.chars.data(),
                                   {},
                                   Script::Latin,
                                   kPartialTexts.missing,
                                   kPartialTexts.repeated};

using Texts = UseEnglishAfterwards;

TEST_F(Texts, ALanguageShowsItsOwnWordsTheFirstOfTwoAndEnglishWhereItHasNone) {
    EXPECT_EQ(kPartialTexts.missing, kTextCount - 3);  // all but the empty text and two
    EXPECT_EQ(kPartialTexts.repeated, 1);              // "Apply" twice
    EXPECT_EQ(Tr("Apply"), "Apply");
    UseLanguage(kPartialLanguage);
    // Comparing addresses shows that the language is kept by reference, so one passed to
    // `UseLanguage` must outlive its use.
    EXPECT_EQ(&LanguageInUse(), &kPartialLanguage);
    EXPECT_EQ(Tr("Apply"), "Anwenden");
    EXPECT_EQ(Tr("Cancel"), "Cancel");
    EXPECT_EQ(Tr(TextId()), "");
    // `Translate` looks a text up by its words at run time, where `Tr` takes an id, and both must
    // give the same answers.
    EXPECT_EQ(Translate("Apply"), "Anwenden");
    EXPECT_EQ(Translate("Cancel"), "Cancel");
    EXPECT_EQ(Translate("Label4"), "Label4");  // not a text: shown as it is
    EXPECT_FALSE(IsText("Label4"));
    EXPECT_TRUE(IsText("Apply"));
    EXPECT_EQ(Format("Failed to create key %s", {"Software\\X"}), "Schlüssel Software\\X fehlt");
    UseLanguage(EnglishLanguage());
    EXPECT_EQ(Tr("Apply"), "Apply");
}

TEST_F(Texts, FormatPutsTheValuesInOrderAndLeavesOtherPercentSignsAlone) {
    EXPECT_EQ(Format("Morvane - %s% Load / %s% Free", {"93", "7"}), "Morvane - 93% Load / 7% Free");
    EXPECT_EQ(Format("Memory use is at %s %", {"93"}), "Memory use is at 93 %");
    // With no value left to put in, the mark stays in the text as it is.
    EXPECT_EQ(Format("List index out of bounds (%s)", {}), "List index out of bounds (%s)");
    UseLanguage(*FindLanguage("de"));
    // Starting with "x" shows that `AppendFormat` adds to the string and doesn't replace it.
    std::string out = "x";
    AppendFormat(out, "Morvane - %s% Load / %s% Free", {"93", "7"});
    EXPECT_EQ(out, "xMorvane - 93 % Auslastung / 7 % frei");
}

}  // namespace
}  // namespace morvane
