// Placeholder: to be translated.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"OK", "OK"},
};

constexpr auto kPacked = Pack<kTexts>();

}  // namespace

extern const Language kRussian = {
    "ru", "Русский", kPacked.chars.data(), {}, Script::Cyrillic, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
