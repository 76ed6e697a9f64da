// kalendici, the companion of kalendic: the birthday table without screens, for address books,
// calendars, scripts and the desktop.
#pragma once

#include <string>
#include <vector>

namespace kalendici::companion {

// Runs the command line (the arguments after the program's name) and answers the exit status:
// 0 done, 1 the table or an input could not be used, 2 a command line that cannot be taken.
int run_companion(const std::vector<std::string>& arguments);

}  // namespace kalendici::companion
