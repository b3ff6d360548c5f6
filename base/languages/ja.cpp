// Placeholder: to be translated.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"OK", "OK"},
};

constexpr auto kPacked = Pack<kTexts>();

}  // namespace

extern const Language kJapanese = {
    "ja", "日本語", kPacked.chars.data(), {}, Script::Japanese, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
