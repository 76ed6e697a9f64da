/*
 * Chooses the console by the standard streams: the terminal one only when input and output are
 * both terminals, so redirecting either of them gives the snapshot console.
 */
#include "platform/console_factory.h"

#include <unistd.h>

#include "platform/colour_depth.h"
#include "platform/snapshot_console.h"
#include "platform/terminal_console.h"

namespace kalendici::platform {

std::unique_ptr<Console> open_console(const RuntimeOptions& options) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        return std::make_unique<TerminalConsole>(
            resolve_colour_depth(options.colour_depth, current_terminal_environment()));
    return std::make_unique<SnapshotConsole>();
}

bool output_is_terminal() { return isatty(STDOUT_FILENO) != 0; }

}  // namespace kalendici::platform
