// The character a character terminal shows for each code: the standard font is code page 437,
// and while the custom glyph set is in force its redefined codes show the closest Unicode
// characters. No code ever maps to a control character (C0, DEL or C1).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/console/screen_model.h"
#include "platform/terminal/colour_depth.h"

namespace kalendici::platform {

// The characters a terminal can show:
// - full: any of Unicode, for terminals that draw block elements and the legacy computing
//   symbols themselves;
// - common: those that the common monospace fonts (DejaVu Sans Mono, Hack, JetBrains Mono,
//   Noto Sans Mono) all hold, for terminals that take them from the font: no corners of one
//   eighth, and a nearby shape for the icons and for the few PC glyphs they lack;
// - linux_console: those of the Linux console's fonts, which hold a few hundred (box drawing,
//   whole and shaded blocks, arrows) but no eighth or half blocks, quadrants or corners of one
//   eighth. There, frames drawn along the cells' edges become lines through them, and half
//   blocks become whole ones.
enum class GlyphRepertoire { full, common, linux_console };

// The full repertoire where the terminal says it draws the blocks itself (VTE, Konsole 22.04
// and later, kitty, foot, WezTerm, Windows Terminal), the Linux console's on TERM=linux and its
// variants, the common one everywhere else.
GlyphRepertoire glyph_repertoire_of(const TerminalEnvironment& environment);

char32_t terminal_glyph(std::uint8_t code, bool custom_glyph_loaded,
                        GlyphRepertoire repertoire = GlyphRepertoire::full);

using GlyphTable = std::array<char32_t, 256>;
// The character of every code under the font now in force on `screen`.
GlyphTable terminal_glyphs(const ScreenModel& screen, GlyphRepertoire repertoire = GlyphRepertoire::full);

}  // namespace kalendici::platform
