// HELP: the command line and the program described on the plain console.
#pragma once

#include <array>
#include <string_view>

#include "platform/console/console.h"

namespace kalendici::help {

// The help as stored, one entry a console line (code page 437, 7-bit Croatian letters).
extern const std::array<std::string_view, 21> kHelpLines;

// Each line is written as a line end followed by its text.
void HELP(platform::Console& console);

}  // namespace kalendici::help
