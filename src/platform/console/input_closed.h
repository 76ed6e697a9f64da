// Thrown when the program waits for a key for ever and its input is gone for good (a closed
// terminal, the end of a scripted session): the run ends through the normal shut-down.
#pragma once

#include <stdexcept>

namespace kalendici::platform {

class InputClosed : public std::runtime_error {
public:
    InputClosed() : std::runtime_error("the keyboard input has ended") {}
};

}  // namespace kalendici::platform
