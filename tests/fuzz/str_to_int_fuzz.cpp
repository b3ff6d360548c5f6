// libFuzzer target for the delay conversion StrToInt (built and run by `make fuzz`). For any text:
// it gives the value of a plain reading of the typed-number rules written here on their own
// (blanks, then a signed decimal within 32 bits, or "$" and hex digits whose value fits 32 bits,
// leading zeros included; nothing after the digits), and otherwise throws the program's error
// "'<text>' is not a valid integer value" naming the text as it was typed (up to a NUL in it, as
// the message is a C string). ParseTypedInteger agrees with it.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "base/error.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<int32_t> Reference(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    const bool hex = !text.empty() && text.front() == '$';
    bool negative = false;
    if (hex) {
        text.remove_prefix(1);
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (hex ? !IsHex(c) : c < '0' || c > '9') return std::nullopt;
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text.size() > (hex ? 8u : 10u)) return std::nullopt;
    int64_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10);
    if (hex) return static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> expected = Reference(text);
    Check(morvane::ParseTypedInteger(text) == expected);
    try {
        const int32_t value = morvane::StrToInt(text);
        Check(expected.has_value() && value == *expected);
    } catch (const morvane::Error& error) {
        Check(!expected.has_value());
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        Check(std::string(error.what()) == message.c_str());
    }
    return 0;
}
