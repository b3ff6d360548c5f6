// Settings: the integer text rules, the start-up read with its defaults and the write at close.
#include "app/settings.h"

#include <charconv>
#include <limits>
#include <utility>

#include "base/error.h"

namespace morvane {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to eight hex digits and nothing after them, as a 32-bit pattern.
std::optional<uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t bits = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        bits = (bits << 4) | static_cast<uint32_t>(d);
    }
    return bits;
}

// One or more hex digits and nothing after them whose value fits 32 bits, as a 32-bit pattern;
// leading zeros count for nothing.
std::optional<uint32_t> ParseHexValue(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    const size_t significant = digits.find_first_not_of('0');
    if (significant == std::string_view::npos) return ParseHex(digits.substr(digits.size() - 1));
    return ParseHex(digits.substr(significant));
}

// Decimal digits and nothing after them; the magnitude may reach 2^31 so that the minimum fits.
std::optional<uint32_t> ParseDecimalMagnitude(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    constexpr uint64_t kLimit = uint64_t{1} << 31;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > kLimit) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

int32_t FromBits(uint32_t bits) { return static_cast<int32_t>(bits); }  // two's complement (C++20)

// The text after its leading blanks, the characters up to ' '.
std::string_view SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    return text.substr(i);
}

// An optional sign, then decimal digits within the signed 32-bit range, and nothing after them.
std::optional<int32_t> ParseSignedDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::optional<uint32_t> magnitude = ParseDecimalMagnitude(text);
    if (!magnitude) return std::nullopt;
    if (negative) return FromBits(0u - *magnitude);
    if (*magnitude > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(*magnitude);
}

// Reads one value; a value of a non-text type is reported into `errors` and counts as missing.
std::optional<std::string> ReadValue(SettingsStore& store, std::string_view name,
                                     std::vector<std::string>& errors) {
    try {
        return store.ReadText(name);
    } catch (const Error& e) {
        errors.emplace_back(e.what());
        return std::nullopt;
    }
}

int32_t ReadInteger(SettingsStore& store, std::string_view name, int32_t fallback,
                    std::vector<std::string>& errors) {
    const std::optional<std::string> text = ReadValue(store, name, errors);
    if (!text) return fallback;
    return ParseInteger(*text).value_or(fallback);
}

std::string ReadString(SettingsStore& store, std::string_view name, std::string_view fallback,
                       std::vector<std::string>& errors) {
    std::optional<std::string> text = ReadValue(store, name, errors);
    if (!text) return std::string(fallback);
    return std::move(*text);
}

// The stored integer settings, in the order a close writes them (after Top and Left, before Scheme,
// Dir and Language); start-up reads them after Dir, Scheme and Language, TimerDelay first, then the
// others in this order.
using IntegerField = int32_t MonitorSettings::*;
// A value outside `minimum`..`maximum` reads as the default; the first five take any value.
struct IntegerSetting {
    const char* name;
    IntegerField member;
    int32_t fallback;
    int32_t minimum = std::numeric_limits<int32_t>::min();
    int32_t maximum = std::numeric_limits<int32_t>::max();
};
// The hot key: a virtual key (low byte) and the hot-key control's four modifier flags above it.
constexpr int32_t kMaxHotKey = 0x0FFF;
constexpr IntegerSetting kIntegerSettings[] = {
    {"Aot", &MonitorSettings::Aot, 0},
    {"TimerDelay", &MonitorSettings::TimerDelay, 1500},
    {"NoMove", &MonitorSettings::NoMove, 0},
    {"BarPos", &MonitorSettings::BarPos, 1},
    {"FixPos", &MonitorSettings::FixPos, 0},
    {"HideFullScreen", &MonitorSettings::HideFullScreen, 1, 0, 1},
    {"WarnAt", &MonitorSettings::WarnAt, 0, 0, 99},
    {"TrayLoad", &MonitorSettings::TrayLoad, 0, 0, 1},
    {"Opacity", &MonitorSettings::Opacity, 100, 20, 100},
    {"ClickThrough", &MonitorSettings::ClickThrough, 0, 0, 1},
    {"HotKey", &MonitorSettings::HotKey, 0, 0, kMaxHotKey},
};
constexpr std::string_view kReadFirst = "TimerDelay";

}  // namespace

// Blanks are the characters up to ' '. A sign stands only before decimal digits; "$" may follow the
// blanks, while "0x"/"0X" counts only at the very start of the text.
std::optional<int32_t> ParseInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::optional<uint32_t> bits = ParseHex(text.substr(2));
        if (!bits) return std::nullopt;
        return FromBits(*bits);
    }
    const std::string_view rest = SkipBlanks(text);
    if (!rest.empty() && rest.front() == '$') {
        const std::optional<uint32_t> bits = ParseHex(rest.substr(1));
        if (!bits) return std::nullopt;
        return FromBits(*bits);
    }
    return ParseSignedDecimal(rest);
}

// The same blanks and decimal form as ParseInteger; "$" takes any number of hex digits, and "0x"
// is no prefix here.
std::optional<int32_t> ParseTypedInteger(std::string_view text) {
    const std::string_view rest = SkipBlanks(text);
    if (!rest.empty() && rest.front() == '$') {
        const std::optional<uint32_t> bits = ParseHexValue(rest.substr(1));
        if (!bits) return std::nullopt;
        return FromBits(*bits);
    }
    return ParseSignedDecimal(rest);
}

int32_t StrToInt(std::string_view text) {
    if (const std::optional<int32_t> value = ParseTypedInteger(text)) return *value;
    throw Error(Format("'%s' is not a valid integer value", {text}));
}

std::string FormatInteger(int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

StoredSettings ReadSettings(SettingsStore& store, int32_t screenWidth, int32_t stripWidth) {
    StoredSettings out;
    std::vector<std::string>& errors = out.errors;
    MonitorSettings& s = out.settings;
    out.Top = ReadInteger(store, "Top", 0, errors);
    out.Left = ReadInteger(store, "Left", screenWidth / 2 - stripWidth / 2, errors);
    s.Dir = ReadString(store, "Dir", "", errors);
    s.Scheme = ReadString(store, "Scheme", kBuiltinSchemeName, errors);
    s.Language = ReadString(store, "Language", "", errors);
    const auto read = [&](const IntegerSetting& setting) {
        const int32_t value = ReadInteger(store, setting.name, setting.fallback, errors);
        const bool inRange = value >= setting.minimum && value <= setting.maximum;
        s.*setting.member = inRange ? value : setting.fallback;
    };
    for (const IntegerSetting& setting : kIntegerSettings)
        if (setting.name == kReadFirst) read(setting);
    for (const IntegerSetting& setting : kIntegerSettings)
        if (setting.name != kReadFirst) read(setting);
    return out;
}

void WriteSettings(SettingsStore& store, int32_t top, int32_t left,
                   const MonitorSettings& settings) {
    store.WriteText("Top", FormatInteger(top));
    store.WriteText("Left", FormatInteger(left));
    for (const IntegerSetting& setting : kIntegerSettings)
        store.WriteText(setting.name, FormatInteger(settings.*setting.member));
    store.WriteText("Scheme", settings.Scheme);
    store.WriteText("Dir", settings.Dir);
    store.WriteText("Language", settings.Language);
}

uint16_t TimerInterval(int32_t timerDelay) {
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(timerDelay) & 0xFFFFu);
    return low != 0 ? low : uint16_t{1500};
}

}  // namespace morvane
