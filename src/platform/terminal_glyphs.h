// The character a character terminal shows for each code: the standard font is code page 437,
// and while the custom glyph set is in force its redefined codes show the closest Unicode
// characters. No code ever maps to a control character (C0, DEL or C1).
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_model.h"

namespace kalendici::platform {

char32_t terminal_glyph(std::uint8_t code, bool custom_glyph_loaded);

using GlyphTable = std::array<char32_t, 256>;
// The character of every code under the font now in force on `screen`.
GlyphTable terminal_glyphs(const ScreenModel& screen);

}  // namespace kalendici::platform
