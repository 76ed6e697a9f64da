// The program's custom glyph set: the 7-bit Croatian letters, the frame codes that run along
// the cell edges, the selection markers and a few icons.
#pragma once

#include <cstdint>
#include <span>

#include "platform/console/console.h"
#include "platform/console/custom_glyphs.h"

namespace kalendici::toolkit {

// One run of consecutive codes loaded by one call of the character generator.
struct GlyphRun {
    std::uint8_t first_code;
    std::span<const platform::CustomGlyph> glyphs;
};

// The runs in the order they are loaded.
std::span<const GlyphRun> custom_glyph_runs();
// AUXFONT (auxiliary font): puts the custom set in force on the screen.
void AUXFONT(platform::Console& console);

}  // namespace kalendici::toolkit
