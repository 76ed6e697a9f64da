// KALENDIC: the whole run — the start-up checks, the first-run table, the parameter and the
// one mode it chooses.
#pragma once

#include <memory>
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

// Opens the console a run shows its screens on; may throw when it cannot be opened.
using ConsoleOpener = std::unique_ptr<platform::Console> (*)(const RuntimeOptions& options);

// What SIGINT does to a run. In a terminal Ctrl+C is a key like others and the signal is
// ignored for the whole run (from outside too, and before the terminal is in raw mode); in the
// window Ctrl+C is the window's key, and the signal ends the run at once, as SIGTERM does.
enum class Interrupt { ignored, ends_the_run };

// The process: opens the console with `open` (the plain console for --help, -h and --version,
// which only print), runs KALENDIC on it (`takes_keys` as its `on_terminal`), and reports an engine error, or a console that cannot be opened, on standard
// error after the screen is given back (status 1).
int run_program(const CommandLine& command_line, ConsoleOpener open, bool takes_keys, Interrupt interrupt);

}  // namespace kalendici::app
