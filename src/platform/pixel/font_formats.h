// The two font file formats the standard font is read from, decoded to glyphs by Unicode
// character. Only 8x16 glyphs are taken. The readers keep what their caller needs as they meet
// each glyph: the standard font takes the 256 glyphs of the code page from files of thousands,
// without a map of all of them. A refused file is an ordinary answer (every candidate file is
// tried), so they answer nothing and say why in `fault`, rather than throw.
//
// PSF: a console font, version 1 or 2, uncompressed; refused when it is damaged, is not 8x16
// or has no Unicode table; multi-character sequences are left out. GNU Unifont's .hex: one
// "CODEPOINT:BITMAP" line per glyph, the bitmap 32 hex digits for an 8x16 glyph or 64 for a
// 16x16 one, which is skipped; refused at a line of any other form. Where a character has
// more than one glyph, the first one is the font's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/console/screen_model.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

// The code page's glyphs in a PSF or .hex font, as its content says: each code has the font's
// glyph for the code's Unicode character, none where the font lacks it.
std::optional<StandardFont::GlyphsByCode> code_page_glyphs(std::span<const std::uint8_t> file, std::string& fault);

// Every character of a PSF font with its glyph.
using UnicodeGlyphs = std::unordered_map<char32_t, GlyphBitmap>;
std::optional<UnicodeGlyphs> parse_psf(std::span<const std::uint8_t> file, std::string& fault);

}  // namespace kalendici::platform
