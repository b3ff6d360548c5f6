// The sampler's arithmetic: load percentage, bar width, tray hint and the details texts.
#include "app/sampler.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/int32.h"
#include "base/texts.h"

namespace morvane {

namespace {

// Nearest integer, an exact half to the even neighbour (the default rounding mode); saturates
// outside the 32-bit range and gives 0 for NaN.
int32_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::rint(value);  // like nearbyint, without its slow i686 path
    if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// The shown load, one more than the computed or reported one. Only a bogus status (available above
// total, a reported load above 100) could leave 1..101; such a result saturates to 32 bits.
int32_t ComputeLoadPercent(const MemoryStatus& status, bool isNT) {
    if (isNT) {
        const uint64_t availKB = status.AvailPhys / 1024;
        const uint64_t totalKB = status.TotalPhys / 1024;
        const uint64_t freePercent = availKB * 100 / totalKB;  // availKB < 2^54: no overflow
        return SaturateToInt32(101 - static_cast<int64_t>(freePercent));
    }
    return SaturateToInt32(int64_t{status.MemoryLoad} + 1);
}

// The value's decimal digits, written into `buffer`.
std::string_view Decimal(char (&buffer)[24], int64_t value) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

void AppendDecimal(std::string& out, int64_t value) {
    char buffer[24];
    out += Decimal(buffer, value);
}

// The decimal digits of a non-negative integral double, exactly, into `out` (room for 309);
// returns their count. Integer arithmetic only: the program needs no floating-point printing.
size_t IntegralDigits(double value, char* out) {
    if (value < 18446744073709551616.0) {  // 2^64
        char buffer[20];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(value));
        const size_t count = static_cast<size_t>(result.ptr - buffer);
        std::memcpy(out, buffer, count);
        return count;
    }
    // value = significand * 2^exponent with exponent above 11; the product is built in base 10^9
    // limbs, least significant first (309 digits need 35 of them).
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    int32_t exponent = static_cast<int32_t>((bits >> 52) & 0x7FF) - 1075;
    constexpr uint32_t kBase = 1000000000;
    uint32_t limbs[40];
    size_t used = 0;
    for (; significand != 0; significand /= kBase)
        limbs[used++] = static_cast<uint32_t>(significand % kBase);  // below kBase
    while (exponent > 0) {
        const int32_t shift = exponent < 32 ? exponent : 32;
        exponent -= shift;
        uint64_t carry = 0;
        for (size_t i = 0; i < used; ++i) {
            const uint64_t product = (uint64_t{limbs[i]} << shift) + carry;  // below 2^62
            limbs[i] = static_cast<uint32_t>(product % kBase);
            carry = product / kBase;
        }
        for (; carry != 0; carry /= kBase) limbs[used++] = static_cast<uint32_t>(carry % kBase);
    }
    size_t count = 0;
    for (size_t i = used; i-- > 0;) {
        char buffer[9];
        uint32_t limb = limbs[i];
        for (int32_t d = 8; d >= 0; --d, limb /= 10) buffer[d] = static_cast<char>('0' + limb % 10);
        size_t first = 0;
        if (i == used - 1) {
            while (first < 8 && buffer[first] == '0') ++first;
        }
        std::memcpy(out + count, buffer + first, 9 - first);
        count += 9 - first;
    }
    return count;
}

// The percentage text of the details: the number, then "% | ", then the kilobytes.
std::string PercentText(int64_t percent, double kilobytes, std::string_view separator) {
    std::string text;
    AppendDecimal(text, percent);
    text += "% | ";
    text += FormatKilobytes(kilobytes, separator);
    return text;
}

}  // namespace

SampleResult Sample(MonitorState& state, const MemoryStatus& status, bool isNT) {
    if (status.TotalPhys < 1024)
        return SampleResult::Unchanged;  // failed query: nothing to divide by

    state.MemStatus = status;
    state.LoadPercent = ComputeLoadPercent(status, isNT);
    const int32_t width =
        RoundHalfEven(state.PixelsPerPercent * static_cast<double>(state.LoadPercent));
    if (width == state.LastBarWidth) return SampleResult::Unchanged;

    const SampleResult result = (state.LastBarWidth == 0 || state.LastBarWidth > width)
                                    ? SampleResult::Repaint
                                    : SampleResult::Grown;
    state.LastBarWidth = width;
    state.BarWidth = width > state.MaxBarWidth ? state.MaxBarWidth : width;

    // Reuses the string's storage: after the first hint, a rebuild does not allocate.
    std::string& hint = state.HintText;
    hint.clear();
    char load[24];
    char free[24];
    AppendFormat(
        hint, "Morvane - %s% Load / %s% Free",
        {Decimal(load, state.LoadPercent), Decimal(free, 100 - int64_t{state.LoadPercent})});
    return result;
}

// A value that is not finite (never produced from a memory status) writes "NAN", "INF" or "-INF".
std::string FormatKilobytes(double kilobytes, std::string_view separator) {
    const std::string_view kSuffix = Tr(" Kb");
    std::string text;
    if (!std::isfinite(kilobytes)) {
        text = std::isnan(kilobytes) ? "NAN" : (kilobytes < 0 ? "-INF" : "INF");
        text += kSuffix;
        return text;
    }
    const double rounded = std::round(kilobytes);  // an exact half away from zero
    if (rounded == 0.0) return std::string(kSuffix);

    // Every finite double is below 10^309: the integral digits fit.
    char digits[320];
    const size_t count = IntegralDigits(std::fabs(rounded), digits);

    text.reserve(1 + count + (count / 3) * separator.size() + kSuffix.size());
    if (rounded < 0) text += '-';
    for (size_t i = 0; i < count; ++i) {
        if (i != 0 && (count - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    text += kSuffix;
    return text;
}

DetailsTexts MakeDetailsTexts(const MonitorState& state, std::string_view separator) {
    const double total = static_cast<double>(state.MemStatus.TotalPhys);
    const int64_t load = state.LoadPercent;
    const int64_t free = 100 - load;
    DetailsTexts texts;
    texts.Total = FormatKilobytes(total * (1.0 / 1024), separator);
    texts.Load = PercentText(load, total * (0.01 / 1024) * static_cast<double>(load), separator);
    texts.Free = PercentText(free, total * (0.01 / 1024) * static_cast<double>(free), separator);
    return texts;
}

}  // namespace morvane
