// The adapter's standard 8x16 font: code page 437 as drawn by a system font file read at run
// time, either a PSF console font (version 1 or 2, gzip-compressed or not) with a Unicode
// table or a GNU Unifont .hex file. Each code's glyph is the font's glyph for the code's
// Unicode character; codes whose character the font lacks are blank.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

#include "platform/console/screen_model.h"

namespace kalendici::platform {

// A font file that cannot be read or is not an 8x16 font with a Unicode table.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StandardFont {
public:
    using GlyphsByCode = std::array<std::optional<GlyphBitmap>, 256>;

    explicit StandardFont(const GlyphsByCode& glyphs);

    // Blank for a code the font has no glyph for.
    const GlyphBitmap& glyph(std::uint8_t code) const { return glyphs_[code]; }
    bool has_glyph(std::uint8_t code) const { return present_[code]; }
    int glyph_count() const;

private:
    std::array<GlyphBitmap, 256> glyphs_{};
    std::array<bool, 256> present_{};
};

// Reads a PSF or Unifont .hex file, telling the format by its content.
StandardFont read_standard_font(const std::filesystem::path& file);

// The font files tried, in order. On POSIX Debian's: the console-setup VGA fonts whose Unicode
// tables cover the box and block characters of code page 437, most complete first, then
// Unifont; on Windows the Unifont file beside the program.
std::span<const std::filesystem::path> standard_font_candidates();

// The first candidate that exists and reads as a font with at least one code-page glyph.
std::optional<StandardFont> find_standard_font(std::span<const std::filesystem::path> candidates);
std::optional<StandardFont> find_standard_font();

}  // namespace kalendici::platform
