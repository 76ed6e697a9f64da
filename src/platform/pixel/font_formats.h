// The two font file formats the standard font is read from, decoded to glyphs by Unicode
// character. Only 8x16 glyphs are taken. The readers hand each glyph with its character to the
// caller as they meet it, keeping nothing themselves: the standard font keeps the 256 glyphs of
// the code page from a file of thousands, and so reads it without a map of all of them. A
// refused file is an ordinary answer of theirs (every candidate file is tried), so they answer
// false and say why in `fault`, rather than throw.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/console/screen_model.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

// Receives the glyphs of a font in the file's order, each with a character it shows. A
// character may come again with a later glyph; the first one is the font's. The rows are those
// in the file (a PSF glyph serves all its characters), to be copied by a receiver that keeps
// them.
class GlyphReceiver {
public:
    virtual void receive(char32_t character, std::span<const std::uint8_t, kGlyphHeight> rows) = 0;

protected:
    ~GlyphReceiver() = default;
};

// A PSF console font, version 1 or 2, uncompressed. Refused when the font is damaged, is not
// 8x16 or has no Unicode table (the glyphs before the fault have been received then).
// Multi-character sequences are left out.
bool read_psf(std::span<const std::uint8_t> file, GlyphReceiver& receiver, std::string& fault);

// True when the bytes begin as a PSF font of either version.
bool looks_like_psf(std::span<const std::uint8_t> file);

// GNU Unifont's .hex format: one "CODEPOINT:BITMAP" line per glyph, the bitmap 32 hex digits
// for an 8x16 glyph or 64 for a 16x16 one, which is skipped. Refused at a line of any other
// form.
bool read_unifont_hex(std::span<const std::uint8_t> file, GlyphReceiver& receiver, std::string& fault);

// The code page's glyphs in a PSF or .hex font, as its content says: each code has the font's
// glyph for the code's Unicode character, none where the font lacks it.
std::optional<StandardFont::GlyphsByCode> code_page_glyphs(std::span<const std::uint8_t> file, std::string& fault);

// Every character of a PSF font with its glyph.
using UnicodeGlyphs = std::unordered_map<char32_t, GlyphBitmap>;
std::optional<UnicodeGlyphs> parse_psf(std::span<const std::uint8_t> file, std::string& fault);

}  // namespace kalendici::platform
