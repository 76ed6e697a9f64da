// Arguments that begin with "//" belong to the runtime, not to the program's parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/colour_depth.h"
#include "platform/terminal/terminal_glyphs.h"

namespace kalendici::app {

struct RuntimeOptions {
    std::optional<std::string> png_file;                                    // //PNG:FILE
    platform::ColourDepth colour_depth = platform::ColourDepth::automatic;  // //COLOR:24, //COLOR:256, //COLOR:16
    bool gui = false;                                                       // //GUI
    std::optional<platform::GlyphRepertoire> glyphs;                        // //GLYPHS:FULL, COMMON, LINUX
};

struct CommandLine {
    RuntimeOptions runtime;
    std::vector<std::string> program_arguments;  // the others, in order
};

// Unknown runtime options are ignored.
CommandLine split_command_line(int argc, const char* const* argv);

}  // namespace kalendici::app
