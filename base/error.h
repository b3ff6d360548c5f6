// The one exception type of the program: carries a message meant for the user's error box.
#pragma once

#include <stdexcept>
#include <string>

namespace morvane {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace morvane
