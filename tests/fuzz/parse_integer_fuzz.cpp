// libFuzzer target for the settings' integer text (built and run by `make fuzz`). For any text:
// ParseInteger agrees with a plain reading of the rules written here on their own (blanks, then a
// signed decimal within 32 bits or "$" and one to eight hex digits; "0x"/"0X" at the very start of
// a text longer than two characters for "$"); a value read formats back to a text that reads as the
// same value, and so do its "$" and "0x" forms.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<int32_t> ReferenceHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    for (char c : digits) {
        if (!IsHex(c)) return std::nullopt;
    }
    uint32_t bits = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    return static_cast<int32_t>(bits);
}

std::optional<int32_t> Reference(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ReferenceHex(text.substr(2));
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    if (!text.empty() && text.front() == '$') return ReferenceHex(text.substr(1));
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text.size() > 10) return std::nullopt;
    int64_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> value = morvane::ParseInteger(text);
    Check(value == Reference(text));
    if (!value) return 0;

    const std::string decimal = morvane::FormatInteger(*value);
    Check(morvane::ParseInteger(decimal) == value);
    Check(decimal == std::to_string(*value));
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%X", static_cast<uint32_t>(*value));
    Check(morvane::ParseInteger(hex) == value);
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<uint32_t>(*value));
    Check(morvane::ParseInteger(hex) == value);
    return 0;
}
