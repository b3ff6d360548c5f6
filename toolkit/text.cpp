/*
 * Both conversions call the system twice, first to measure and then to fill a string of exactly
 * that size. Lengths are passed explicitly, so the input needs no terminator and embedded NULs
 * survive.
 */
#include "toolkit/text.h"

#include <windows.h>

namespace morvane::toolkit {

std::wstring Widen(std::string_view utf8) {
    // The API rejects a length of 0, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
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

}  // namespace morvane::toolkit
