// Placeholder: to be translated.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"OK", "OK"},
};

constexpr auto kPacked = Pack<kTexts>();

}  // namespace

extern const Language kChineseSimplified = {
    "zh-CN",         "中文(简体)",     kPacked.chars.data(), {}, Script::SimplifiedChinese,
    kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
