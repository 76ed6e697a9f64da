// Arguments that begin with "//" belong to the runtime, not to the program's parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kalendici::platform {

enum class ColourDepth { automatic, direct, indexed256, ansi16 };

struct RuntimeOptions {
    std::optional<std::string> png_file;  // //PNG:FILE
    ColourDepth colour_depth = ColourDepth::automatic;  // //COLOR:24, //COLOR:256, //COLOR:16
    bool gui = false;  // //GUI
};

struct CommandLine {
    RuntimeOptions runtime;
    std::vector<std::string> program_arguments;  // the others, in order
};

// Unknown runtime options are ignored.
CommandLine split_command_line(int argc, const char* const* argv);

}  // namespace kalendici::platform
