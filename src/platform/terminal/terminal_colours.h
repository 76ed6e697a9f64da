// Palette entries (components 0..63) as the colours a terminal takes: 24-bit RGB, the nearest
// of the xterm 256 colours, or the nearest of the 16 ANSI colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/console/screen_model.h"
#include "platform/terminal/colour_depth.h"

namespace kalendici::platform {

// The xterm 256-colour table from index 16 on: the 6×6×6 cube and the 24 greys. Indexes 0..15
// are left out of the search: their shades differ from terminal to terminal.
Rgb8 xterm256_rgb(int index);
int nearest_xterm256(Rgb8 colour);

// The 16 ANSI colours in SGR order (0 black, 1 red, 2 green, ..., 8..15 bright), taken at the
// VGA shades that the Linux console and most terminal schemes give them.
Rgb8 ansi16_rgb(int index);
int nearest_ansi16(Rgb8 colour);

// What a terminal of that depth is sent for the entry: 0xRRGGBB for 24-bit, else the index.
// `depth` is a resolved depth, never automatic.
std::uint32_t terminal_colour(ColourDepth depth, Rgb63 entry);
// terminal_colour for each of the 16 colour numbers, as the foregrounds take them.
std::array<std::uint32_t, 16> terminal_palette(ColourDepth depth, const Palette& palette);
// What a terminal of that depth is sent for each colour number as a background. At 16 colours
// the pairs of `apart` are looked at in order: where a pair would show in one colour, its
// yielding number takes the nearest colour of its kind (a grey among black, dark grey, grey and
// bright white; any other colour among the other twelve) that none of the numbers it is paired
// with shows, and keeps its colour if there is none. Other depths show every entry as it is.
std::array<std::uint32_t, 16> terminal_backgrounds(ColourDepth depth, const Palette& palette,
                                                   std::span<const ApartBackgrounds> apart);
// The SGR parameters that select the colour, such as "38;2;255;0;0" or "101".
void append_sgr_colour(std::string& out, ColourDepth depth, std::uint32_t colour, bool background);

}  // namespace kalendici::platform
