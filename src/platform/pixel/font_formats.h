// The two font file formats the standard font is read from, decoded to glyphs by Unicode
// character. Only 8x16 glyphs are taken.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "platform/console/screen_model.h"

namespace kalendici::platform {

using UnicodeGlyphs = std::unordered_map<char32_t, GlyphBitmap>;

// A PSF console font, version 1 or 2, uncompressed. Throws FontError when the font is damaged,
// is not 8x16 or has no Unicode table. Where the table gives one character to several glyphs,
// the first glyph wins; multi-character sequences are left out.
UnicodeGlyphs parse_psf(std::span<const std::uint8_t> file);

// True when the bytes begin as a PSF font of either version.
bool looks_like_psf(std::span<const std::uint8_t> file);

// GNU Unifont's .hex format: one "CODEPOINT:BITMAP" line per glyph, the bitmap 32 hex digits
// for an 8x16 glyph or 64 for a 16x16 one, which is skipped. Throws FontError on a line of any
// other form.
UnicodeGlyphs parse_unifont_hex(std::span<const std::uint8_t> file);

}  // namespace kalendici::platform
