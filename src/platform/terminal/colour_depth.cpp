#include "platform/terminal/colour_depth.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/terminfo.h"

namespace kalendici::platform {

namespace {

std::string environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Terminals that take 24-bit colour whatever COLORTERM says (it is lost over ssh).
constexpr std::array<std::string_view, 5> kDirectColourTerminals{"-direct", "truecolor", "kitty", "alacritty", "foot"};
// The "colors" of a direct-colour terminfo entry.
constexpr std::int32_t kDirectColours = 1 << 24;

}  // namespace

TerminalEnvironment current_terminal_environment() {
    TerminalEnvironment environment;
    environment.term = environment_variable("TERM");
    environment.colour_term = environment_variable("COLORTERM");
    environment.inside_tmux = std::getenv("TMUX") != nullptr;
    environment.inside_screen = std::getenv("STY") != nullptr;
    environment.terminfo_colours = terminfo_colours(environment.term, terminfo_directories());
    environment.term_program = environment_variable("TERM_PROGRAM");
    environment.vte_version = environment_variable("VTE_VERSION");
    environment.konsole_version = environment_variable("KONSOLE_VERSION");
    environment.windows_terminal = std::getenv("WT_SESSION") != nullptr;
    return environment;
}

ColourDepth detect_colour_depth(const TerminalEnvironment& environment) {
    const std::string_view term = environment.term;
    for (const std::string_view name : kDirectColourTerminals)
        if (contains(term, name)) return ColourDepth::direct;
    // tmux turns 24-bit colour into what the outer terminal takes, so COLORTERM passed in from
    // outside holds there; GNU screen does not, and garbles it.
    const bool announces_direct = environment.colour_term == "truecolor" || environment.colour_term == "24bit";
    if (announces_direct && (environment.inside_tmux || !environment.inside_screen)) return ColourDepth::direct;
    if (contains(term, "256color")) return ColourDepth::indexed256;
    if (environment.terminfo_colours >= kDirectColours) return ColourDepth::direct;
    if (environment.terminfo_colours >= 256) return ColourDepth::indexed256;
    return ColourDepth::ansi16;
}

ColourDepth resolve_colour_depth(ColourDepth requested, const TerminalEnvironment& environment) {
    return requested == ColourDepth::automatic ? detect_colour_depth(environment) : requested;
}

}  // namespace kalendici::platform
