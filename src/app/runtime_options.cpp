/*
 * Sorts the command line in one pass: arguments that begin with "//" set fields of the runtime
 * options, the rest are kept for the program. An option given twice takes its last valid value.
 */
#include "app/runtime_options.h"

#include <string_view>

namespace kalendici::app {

namespace {

void read_runtime_option(std::string_view option, RuntimeOptions& options) {
    constexpr std::string_view kPng = "PNG:";
    constexpr std::string_view kColour = "COLOR:";
    constexpr std::string_view kGlyphs = "GLYPHS:";
    // A bare "PNG:" without a file name fails this test and matches no later one, so it changes
    // nothing.
    if (option.substr(0, kPng.size()) == kPng && option.size() > kPng.size()) {
        options.png_file = std::string(option.substr(kPng.size()));
    } else if (option.substr(0, kColour.size()) == kColour) {
        const std::string_view depth = option.substr(kColour.size());
        // A depth not listed here keeps what was set before: after "//COLOR:16 //COLOR:99" the
        // depth is still ansi16.
        if (depth == "24") options.colour_depth = platform::ColourDepth::direct;
        if (depth == "256") options.colour_depth = platform::ColourDepth::indexed256;
        if (depth == "16") options.colour_depth = platform::ColourDepth::ansi16;
    } else if (option.substr(0, kGlyphs.size()) == kGlyphs) {
        const std::string_view repertoire = option.substr(kGlyphs.size());
        if (repertoire == "FULL") options.glyphs = platform::GlyphRepertoire::full;
        if (repertoire == "COMMON") options.glyphs = platform::GlyphRepertoire::common;
        if (repertoire == "LINUX") options.glyphs = platform::GlyphRepertoire::linux_console;
    } else if (option == "GUI") {
        options.gui = true;
    }
}

}  // namespace

CommandLine split_command_line(int argc, const char* const* argv) {
    CommandLine line;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // substr stops at the end of a short text, so "" and "/" are compared without a fault and
        // go to the program, as "/u" does.
        if (argument.substr(0, 2) == "//")
            read_runtime_option(argument.substr(2), line.runtime);
        else
            line.program_arguments.emplace_back(argument);
    }
    return line;
}

}  // namespace kalendici::app
