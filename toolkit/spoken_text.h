// What assistive technology reads of a control's caption, apart from any window: the caption as
// one trimmed line, without the marks of its access letters.
#pragma once

#include <string>
#include <string_view>

namespace morvane::toolkit {

// The caption's words as one line: every run of blanks, tabs and line ends becomes one blank,
// none is left at either end, and an access-letter mark '&' goes ("&&" stands for one '&').
// " Scheme Options " reads "Scheme Options"; "Morvane 2.0    (c) 2026\rVelquist" reads
// "Morvane 2.0 (c) 2026 Velquist".
inline std::string SpokenText(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    bool blank = false;  // a blank is due before the next character
    for (size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        if (c == '&') {
            if (i + 1 >= caption.size() || caption[i + 1] != '&') continue;
            ++i;  // "&&": one '&' read
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace morvane::toolkit
