/*
 * Converts text between UTF-8 and UTF-16 by asking the system for the length, then filling a
 * string of that size; empty input or a failed length query gives an empty string. SortKeys packs
 * its keys into one buffer and hands out views into it.
 */
#include "toolkit/text.h"

#include <windows.h>

#include <utility>

namespace morvane::toolkit {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The explicit size means no terminating null is expected or counted: the three bytes of "€"
    // give a count of 1.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (count <= 0) return {};
    std::wstring result(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(), count);
    return result;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string result(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, result.data(), count, nullptr, nullptr);
    return result;
}

SortKeys::SortKeys(uint32_t locale, const std::vector<std::wstring>& texts) {
    std::vector<std::pair<size_t, size_t>> spans;  // each key's place in bytes_ and its length
    spans.reserve(texts.size());
    std::string key(256, '\0');
    for (const std::wstring& text : texts) {
        const auto map = [&](char* out, size_t size) {
            return LCMapStringW(static_cast<LCID>(locale), LCMAP_SORTKEY | NORM_IGNORECASE,
                                text.data(), static_cast<int>(text.size()),
                                reinterpret_cast<LPWSTR>(out), static_cast<int>(size));
        };
        // The scratch buffer is shared by all texts and only grows: after a 300-byte key, one of
        // 280 bytes needs a single call.
        int size = map(key.data(), key.size());
        if (size <= 0) {  // longer than the buffer, or no key at all
            size = map(nullptr, 0);
            if (size > 0) {
                key.resize(static_cast<size_t>(size));
                size = map(key.data(), key.size());
            }
        }
        // A failed text still gets an entry, of length zero, so that keys and texts keep the same
        // indexes.
        if (size <= 0) {
            complete_ = false;
            size = 0;
        }
        // Offsets, not views, because a later append may move the buffer. Keys of 5, 0 and 7 bytes
        // are noted as (0,5), (5,0) and (5,7).
        spans.emplace_back(bytes_.size(), static_cast<size_t>(size));
        bytes_.append(key.data(), static_cast<size_t>(size));
    }
    // The views once the buffer has stopped growing.
    const std::string_view all(bytes_);
    keys_.reserve(spans.size());
    for (const auto& [at, length] : spans) keys_.push_back(all.substr(at, length));
}

}  // namespace morvane::toolkit
