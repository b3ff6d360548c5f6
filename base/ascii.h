// Letter case in ASCII only, as names of the system's own (window classes, language tags, paths
// compared with the program's) are folded: other letters stay as they are.
#pragma once

#include <algorithm>
#include <string_view>

namespace morvane {

constexpr char LowerAsciiLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool SameAsciiLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAsciiLetter(x) == LowerAsciiLetter(y); });
}

}  // namespace morvane
