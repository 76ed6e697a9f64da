// The window cannot be shown: no display SDL can open, or no renderer for it.
#pragma once

#include <stdexcept>

namespace kalendici::platform {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kalendici::platform
