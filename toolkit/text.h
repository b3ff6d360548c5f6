// UTF-8 <-> UTF-16 conversion for the wide-character Win32 API.
#pragma once

#include <string>
#include <string_view>

namespace morvane::toolkit {

// Converts UTF-8 to UTF-16. Invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);

// Converts UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace morvane::toolkit
