/*
 * Paints the screen model into a new opaque RGBA picture, cell by cell. The palette is converted
 * once per picture; each cell then settles its glyph, its two colours and whether the cursor is in
 * it, and each of its pixels takes one of those colours. Writing and reading a pixel use the same
 * offset formula, without a bounds check.
 */
#include "platform/pixel/pixel_renderer.h"

#include <array>

namespace kalendici::platform {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kOpaque = 0xFF;

// The adapter widens these line-drawing codes into the ninth column so that lines join.
bool repeats_eighth_column(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

struct CellColours {
    Rgb8 foreground;
    Rgb8 background;
};

// The low four bits choose the foreground. Attribute 0x9E gives foreground 14, with background 1
// in blink mode and 9 otherwise.
CellColours cell_colours(std::uint8_t attribute, bool blink_mode, const std::array<Rgb8, 16>& colours) {
    const int foreground = attribute & 0x0F;
    const int background = blink_mode ? (attribute >> 4) & 0x07 : (attribute >> 4) & 0x0F;
    return {colours[static_cast<std::size_t>(foreground)], colours[static_cast<std::size_t>(background)]};
}

void put_pixel(RgbaImage& image, int x, int y, Rgb8 colour) {
    const auto at = static_cast<std::size_t>((y * image.width + x) * kBytesPerPixel);
    image.pixels[at] = colour.red;
    image.pixels[at + 1] = colour.green;
    image.pixels[at + 2] = colour.blue;
    image.pixels[at + 3] = kOpaque;
}

bool cursor_in_cell(const ScreenModel& screen, int row, int column) {
    return screen.cursor_visible() && screen.cursor_row() == row && screen.cursor_column() == column;
}

}  // namespace

Rgb8 RgbaImage::rgb(int x, int y) const {
    const auto at = static_cast<std::size_t>((y * width + x) * kBytesPerPixel);
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

RgbaImage render_screen(const ScreenModel& screen, const StandardFont& font) {
    RgbaImage image{kImageWidth, kImageHeight,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(kImageWidth * kImageHeight * kBytesPerPixel))};
    std::array<Rgb8, 16> colours{};
    for (std::size_t number = 0; number < colours.size(); ++number) colours[number] = to_rgb8(screen.palette()[number]);

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Cell cell = screen.cell(row, column);
            const std::optional<GlyphBitmap> loaded = screen.loaded_glyph(cell.code);
            // Refers into `loaded` when that holds a glyph, so `loaded` must outlive the pixel
            // loops below.
            const GlyphBitmap& glyph = loaded ? *loaded : font.glyph(cell.code);
            const CellColours paint = cell_colours(cell.attribute, screen.blink_mode(), colours);
            const bool ninth_repeats = repeats_eighth_column(cell.code);
            const bool cursor = cursor_in_cell(screen, row, column);
            for (int y = 0; y < kGlyphHeight; ++y) {
                const std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
                const bool underline = cursor && y >= kCursorFirstRow && y <= kCursorLastRow;
                for (int x = 0; x < kCellWidth; ++x) {
                    // Bit 7 is the leftmost pixel. The ninth column has no bit of its own: for
                    // code 0xC4 it copies bit 0, for code 0x41 it stays unlit, though the cursor's
                    // underline still crosses it.
                    const bool lit = x < 8 ? (bits & (0x80 >> x)) != 0 : ninth_repeats && (bits & 0x01) != 0;
                    put_pixel(image, column * kCellWidth + x, row * kGlyphHeight + y,
                              lit || underline ? paint.foreground : paint.background);
                }
            }
        }
    }
    return image;
}

}  // namespace kalendici::platform
