// The pixel backend's picture of the screen model: 720x400 RGBA, 9x16 pixels a cell, as a VGA
// adapter shows 80x25 text.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/screen_model.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

inline constexpr int kCellWidth = 9;
inline constexpr int kImageWidth = kColumns * kCellWidth;
inline constexpr int kImageHeight = kRows * kGlyphHeight;
// The underline cursor covers these pixel rows of its cell.
inline constexpr int kCursorFirstRow = 14;
inline constexpr int kCursorLastRow = 15;

// Four bytes a pixel (red, green, blue, alpha), rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Rgb8 rgb(int x, int y) const;
};

// Draws every cell: the model's loaded glyph for a code while it has one, else the standard
// font's; the ninth pixel column repeats the eighth for codes 0xC0-0xDF and is background
// otherwise. With blink mode on, attribute bit 7 blinks the character, drawn in its visible
// phase on a background of 0..7; with it off, bit 7 brightens the background. A visible cursor
// is drawn, like the adapter's, as an underline in the cell's foreground colour across the
// whole cell, in its visible phase.
RgbaImage render_screen(const ScreenModel& screen, const StandardFont& font);

}  // namespace kalendici::platform
