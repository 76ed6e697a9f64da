// How many colours the terminal takes: 24-bit where it announces it, else 256 or 16 as its
// name or its terminfo entry says; a //COLOR: option forces a depth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kalendici::platform {

enum class ColourDepth { automatic, direct, indexed256, ansi16 };

// What the environment tells about the terminal: its colours, and who draws its glyphs.
struct TerminalEnvironment {
    std::string term;                              // TERM
    std::string colour_term;                       // COLORTERM
    bool inside_tmux = false;                      // TMUX is set
    bool inside_screen = false;                    // STY is set (GNU screen)
    std::optional<std::int32_t> terminfo_colours;  // "colors" of TERM's terminfo entry
    std::string term_program;                      // TERM_PROGRAM
    std::string vte_version;                       // VTE_VERSION (VTE, as in GNOME Terminal)
    std::string konsole_version;                   // KONSOLE_VERSION
    bool windows_terminal = false;                 // WT_SESSION is set
};

TerminalEnvironment current_terminal_environment();

// Never answers automatic.
ColourDepth detect_colour_depth(const TerminalEnvironment& environment);
ColourDepth resolve_colour_depth(ColourDepth requested, const TerminalEnvironment& environment);

}  // namespace kalendici::platform
