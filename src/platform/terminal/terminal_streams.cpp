/*
 * POSIX terminal check built on isatty().
 */
#include "platform/terminal/terminal_streams.h"

#include <unistd.h>

namespace kalendici::platform {

// A closed descriptor also gives false.
bool standard_streams_are_terminal() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

}  // namespace kalendici::platform
