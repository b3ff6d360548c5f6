// The languages the program speaks: each with its texts, the controls that need more room than
// the English layout gives them, and the faces that have its characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/texts.h"

namespace morvane {

// A control of a form (named as in the form's table; "" for the form's client area) that the
// language places or sizes otherwise than English does, in design pixels.
struct Placement {
    const char* form;  // the form's window class, "TDPrefs"
    const char* control;
    int16_t left, top, width, height;
};

// The characters a language is written in, for the faces that have them.
enum class Script : uint8_t { Latin, Cyrillic, Japanese, SimplifiedChinese };

struct Language {
    const char* tag;    // "de", "pt-BR", as stored in `Language`; "en" for English
    const char* name;   // in the language itself, as the list of languages shows it
    const char* texts;  // kTextCount texts in the table's order, each ended by '\0'; null: kEnglish
    std::span<const Placement> placements;
    Script script;
    uint16_t missing;   // English texts with no translation (shown in English)
    uint16_t repeated;  // English texts translated twice (the first one holds)
};

// English first, then the others in the order of their tags.
std::span<const Language* const> Languages();
const Language& EnglishLanguage();
const Language* FindLanguage(std::string_view tag);  // the exact tag, ASCII case ignored

// The language a tag names: the tag itself, else its language alone ("de-AT" reads "de"), else
// another region of the same language and script ("pt-PT" reads "pt-BR"); null for none.
const Language* LanguageOfTag(std::string_view tag);

// The language for the stored choice, else for the Windows display language (a tag such as
// "de-AT"), else English. A tag names the language of that tag, else of its language alone
// ("de"), else of another region of the same language and script ("pt-PT" reads "pt-BR").
// An empty or unknown stored tag is the Windows language.
const Language& ChooseLanguage(std::string_view stored, std::string_view windowsTag);

void UseLanguage(const Language& language);
const Language& LanguageInUse();

// Where the language in use puts a form's control, or null when the English layout holds.
const Placement* PlacementOf(std::string_view form, std::string_view control);

}  // namespace morvane
