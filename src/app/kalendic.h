// KALENDIC: the whole run — the start-up checks, the first-run table, the parameter and the
// one mode it chooses.
#pragma once

#include <string>
#include <vector>

#include "app/runtime_options.h"
#include "platform/console/console.h"

namespace kalendici::app {

// KALENDIC (little calendar): the program itself.
// Runs the program on `console` with the program's arguments (the runtime's "//" options
// already taken out) and answers the exit status. `on_terminal`: the keys come from and the
// screen goes to a terminal; without one the entry mode cannot run.
int KALENDIC(platform::Console& console, const std::vector<std::string>& arguments, bool on_terminal);

// The process: opens the console the runtime options and the standard streams call for, runs
// KALENDIC on it, and reports an engine error on standard error after the terminal is given
// back (status 1).
int run_program(const CommandLine& command_line);

}  // namespace kalendici::app
