// The one exception type of the program: carries a message meant for the user's error box.
#pragma once

#include <stdexcept>
#include <string>

#include "base/texts.h"

namespace morvane {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A text of the table, in the language in use.
    explicit Error(TextId text) : std::runtime_error(std::string(Tr(text))) {}
};

}  // namespace morvane
