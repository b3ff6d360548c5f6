// Placeholder: to be translated.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"OK", "OK"},
};

constexpr auto kPacked = Pack<kTexts>();

}  // namespace

extern const Language kFrench = {
    "fr", "Français", kPacked.chars.data(), {}, Script::Latin, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
