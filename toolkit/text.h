// UTF-8 <-> UTF-16 conversion for the wide-character Win32 API.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::toolkit {

// Converts UTF-8 to UTF-16. Invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);

// Converts UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);

// The sort keys of texts in a locale: byte strings that order as CompareStringW orders the texts
// with the letter case ignored, so that a sort compares keys and calls no system function. Each key
// is made with one call (two when it outgrows every key before it), all of them end to end in one
// buffer.
class SortKeys {
public:
    SortKeys(uint32_t locale, const std::vector<std::wstring>& texts);
    SortKeys(const SortKeys&) = delete;
    SortKeys& operator=(const SortKeys&) = delete;

    // Each text's key, in the texts' order; a key that could not be made is empty.
    const std::vector<std::string_view>& Keys() const { return keys_; }
    // Whether every key could be made.
    bool Complete() const { return complete_; }

private:
    std::string bytes_;
    std::vector<std::string_view> keys_;
    bool complete_ = true;
};

}  // namespace morvane::toolkit
