// The character a character terminal shows for each code: the standard font is code page 437,
// and while the custom glyph set is in force its redefined codes show the closest Unicode
// characters. No code ever maps to a control character (C0, DEL or C1).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/console/screen_model.h"

namespace kalendici::platform {

// The characters a terminal can show: any of Unicode, or those of the Linux console's fonts,
// which hold a few hundred (box drawing, whole and shaded blocks, arrows) but no eighth or
// half blocks, quadrants or corners of one eighth. There, frames drawn along the cells' edges
// become lines through them, and half blocks become whole ones.
enum class GlyphRepertoire { unicode, linux_console };

// The Linux console's repertoire for TERM=linux and its variants, Unicode for every other.
GlyphRepertoire glyph_repertoire_of(std::string_view term);

char32_t terminal_glyph(std::uint8_t code, bool custom_glyph_loaded,
                        GlyphRepertoire repertoire = GlyphRepertoire::unicode);

using GlyphTable = std::array<char32_t, 256>;
// The character of every code under the font now in force on `screen`.
GlyphTable terminal_glyphs(const ScreenModel& screen, GlyphRepertoire repertoire = GlyphRepertoire::unicode);

}  // namespace kalendici::platform
