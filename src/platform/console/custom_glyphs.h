// The program's own font: every code its custom glyph set redefines, with the bitmap the video
// kit loads for it and the Unicode character a character terminal shows in its place. One list,
// so that the pixel image and the terminal always agree on which codes the set holds.
#pragma once

#include <cstdint>
#include <span>

#include "platform/console/screen_model.h"

namespace kalendici::platform {

struct CustomGlyph {
    std::uint8_t code;
    GlyphBitmap bitmap;  // 16 rows from the top, bit 7 the leftmost pixel
    char32_t unicode;    // the closest character, for terminals that draw every Unicode block
};

// In the order the set is loaded.
std::span<const CustomGlyph> custom_glyphs();

}  // namespace kalendici::platform
