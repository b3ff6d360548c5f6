// What a language's file is written with: pairs of English and translated words, packed when the
// program is compiled into one block of texts in the English table's order. The pairs themselves
// are not kept in the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/languages.h"
#include "base/texts.h"

namespace morvane {

struct Translation {
    TextId english;
    const char* text;
};

template <size_t N>
struct PackedTexts {
    std::array<char, N> chars{};
    uint16_t missing = 0;
    uint16_t repeated = 0;
};

namespace translation_detail {

consteval size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// The first translation of the table's text `index`, null when there is none; `count` tells how
// many the table has.
template <size_t M>
consteval const char* Find(const Translation (&table)[M], size_t index, size_t& count) {
    const char* found = nullptr;
    count = 0;
    for (const Translation& t : table) {
        if (t.english.Index() != index) continue;
        if (count++ == 0) found = t.text;
    }
    return found;
}

template <size_t M>
consteval size_t PackedSize(const Translation (&table)[M]) {
    size_t size = 0;
    for (size_t i = 0; i < kTextCount; ++i) {
        size_t count = 0;
        const char* text = Find(table, i, count);
        size += (text ? Length(text) : 0) + 1;
    }
    return size;
}

}  // namespace translation_detail

// The table's texts in the English table's order. A text the table lacks is left empty: it is
// shown in English.
template <const auto& kTable>
consteval auto Pack() {
    using namespace translation_detail;
    PackedTexts<PackedSize(kTable)> packed;
    size_t at = 0;
    for (size_t i = 0; i < kTextCount; ++i) {
        size_t count = 0;
        const char* text = Find(kTable, i, count);
        if (i > 0 && count == 0) ++packed.missing;
        if (count > 1) ++packed.repeated;
        if (text)
            for (size_t k = 0; text[k] != '\0'; ++k) packed.chars[at++] = text[k];
        packed.chars[at++] = '\0';
    }
    return packed;
}

}  // namespace morvane
