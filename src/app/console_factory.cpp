/*
 * Builds the console a run draws on, with its colour depth and glyphs settled from the options and
 * the terminal's environment.
 */
#include "app/console_factory.h"

#include "platform/terminal/colour_depth.h"
#include "platform/terminal/snapshot_console.h"
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_streams.h"

namespace kalendici::app {

std::unique_ptr<platform::Console> open_console(const RuntimeOptions& options) {
    using namespace platform;
    if (!streams_are_terminal()) return std::make_unique<SnapshotConsole>();
    const TerminalEnvironment environment = current_terminal_environment();
    // Glyphs set in the options win over those the environment suggests; the snapshot console
    // above uses neither.
    return std::make_unique<TerminalConsole>(resolve_colour_depth(options.colour_depth, environment),
                                             options.glyphs.value_or(glyph_repertoire_of(environment)));
}

bool streams_are_terminal() { return platform::standard_streams_are_terminal(); }

}  // namespace kalendici::app
