#include "base/texts.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "base/languages.h"

namespace morvane {

extern const Language kGerman, kSpanish, kFrench, kItalian, kJapanese, kPolish, kPortugueseBrazil,
    kRussian, kChineseSimplified;

namespace {

const Language kEnglishLanguage = {"en", "English", nullptr, {}, Script::Latin, 0, 0};

const Language* const kLanguages[] = {
    &kEnglishLanguage, &kGerman, &kSpanish,          &kFrench,  &kItalian,
    &kJapanese,        &kPolish, &kPortugueseBrazil, &kRussian, &kChineseSimplified,
};

// The language in use, and where each of its texts starts.
struct TextsInUse {
    const Language* language = &kEnglishLanguage;
    std::array<uint16_t, kTextCount + 1> starts{};
};

TextsInUse& InUse() {
    static TextsInUse inUse;
    return inUse;
}

void Index(TextsInUse& inUse, const Language& language) {
    inUse.language = &language;
    if (!language.texts) return;  // English: the table itself
    size_t at = 0;
    for (size_t i = 0; i < kTextCount; ++i) {
        inUse.starts[i] = static_cast<uint16_t>(at);
        while (language.texts[at] != '\0') ++at;
        ++at;
    }
    inUse.starts[kTextCount] = static_cast<uint16_t>(at);
}

std::string_view LanguagePart(std::string_view tag) { return tag.substr(0, tag.find('-')); }

// Chinese in traditional characters (Taiwan, Hong Kong, Macao) is not read in simplified ones.
bool TraditionalChinese(std::string_view tag) {
    for (std::string_view t : {"zh-TW", "zh-HK", "zh-MO", "zh-Hant"})
        if (SameAsciiLetters(tag.substr(0, t.size()), t)) return true;
    return false;
}

}  // namespace

std::span<const Language* const> Languages() { return kLanguages; }

const Language& EnglishLanguage() { return kEnglishLanguage; }

const Language* FindLanguage(std::string_view tag) {
    for (const Language* language : kLanguages)
        if (SameAsciiLetters(language->tag, tag)) return language;
    return nullptr;
}

const Language* LanguageOfTag(std::string_view tag) {
    if (tag.empty()) return nullptr;
    if (const Language* exact = FindLanguage(tag)) return exact;
    const std::string_view language = LanguagePart(tag);
    if (const Language* alone = FindLanguage(language)) return alone;
    if (TraditionalChinese(tag)) return nullptr;
    for (const Language* other : kLanguages)
        if (SameAsciiLetters(LanguagePart(other->tag), language)) return other;
    return nullptr;
}

const Language& ChooseLanguage(std::string_view stored, std::string_view windowsTag) {
    if (const Language* chosen = LanguageOfTag(stored)) return *chosen;
    if (const Language* windows = LanguageOfTag(windowsTag)) return *windows;
    return EnglishLanguage();
}

void UseLanguage(const Language& language) { Index(InUse(), language); }

const Language& LanguageInUse() { return *InUse().language; }

std::string_view Tr(TextId id) {
    const TextsInUse& inUse = InUse();
    const size_t i = id.Index();
    if (inUse.language->texts) {
        const size_t start = inUse.starts[i];
        const size_t size = inUse.starts[i + 1] - start - 1;
        if (size > 0) return {inUse.language->texts + start, size};
    }
    return kEnglish[i];
}

namespace {

size_t IndexOf(std::string_view english) {
    for (size_t i = 1; i < kTextCount; ++i) {
        if (english == kEnglish[i]) return i;
    }
    return 0;
}

}  // namespace

std::string_view Translate(std::string_view english) {
    const size_t i = IndexOf(english);
    return i == 0 ? english : Tr(TextId::At(i));
}

bool IsText(std::string_view english) { return IndexOf(english) != 0; }

void AppendFormat(std::string& out, TextId id, std::initializer_list<std::string_view> values) {
    const std::string_view text = Tr(id);
    const std::string_view* value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += text[i];
        }
    }
}

std::string Format(TextId id, std::initializer_list<std::string_view> values) {
    std::string out;
    AppendFormat(out, id, values);
    return out;
}

const Placement* PlacementOf(std::string_view form, std::string_view control) {
    for (const Placement& p : LanguageInUse().placements)
        if (form == p.form && control == p.control) return &p;
    return nullptr;
}

}  // namespace morvane
