// libFuzzer target for the delay conversion StrToInt (built and run by `make fuzz`). For any text:
// it gives ParseInteger's value when there is one, and otherwise throws the program's error
// "'<text>' is not a valid integer value" naming the text as it was typed (up to a NUL in it, as
// the message is a C string).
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> expected = morvane::ParseInteger(text);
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
