// The program's own glyph set and palette as the pixel backend draws them, with the system's
// standard font for every other code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "platform/console/headless_console.h"
#include "platform/console/video_kit.h"
#include "platform/pixel/pixel_renderer.h"
#include "toolkit/colour.h"
#include "toolkit/glyphs.h"

namespace kalendici::platform {
namespace {

constexpr Rgb8 kWhite{255, 255, 255};

// The search runs once, when the static is first initialised, and the result is shared by later
// calls. An absent font is remembered too, so each call then throws and fails the calling test
// with the package to install.
const StandardFont& system_font() {
    static const std::optional<StandardFont> font = find_standard_font();
    if (!font) throw std::runtime_error("no standard 8x16 font: install console-setup-linux");
    return *font;
}

// The cell's 16 pixel rows, 'X' for a pixel in `foreground`.
std::array<std::string, kGlyphHeight> cell_picture(const RgbaImage& image, int row, int column, Rgb8 foreground) {
    std::array<std::string, kGlyphHeight> picture;
    // Cell (7, 33) starts at pixel x = 33 * 9 = 297, y = 7 * 16 = 112. A pixel in another colour
    // than the foreground counts as '.', so a wrong colour shows up as a missing dot.
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            picture[static_cast<std::size_t>(y)] +=
                image.rgb(column * kCellWidth + x, row * kGlyphHeight + y) == foreground ? 'X' : '.';
    return picture;
}

struct GlyphCase {
    const char* name;
    std::uint8_t code;
    std::array<std::string, kGlyphHeight> picture;
};

// These two strings must stay above kCustomSet: it copies them while it is initialised, and
// dynamic initialisation within a source file follows the order of definition.
const std::string kBlankRow = ".........";
const std::string kFullRow = "XXXXXXXXX";

// Pictures are nine characters wide although a glyph row has eight bits. Codes 0xC0 to 0xDF repeat
// the eighth column in the ninth, so 0xCA shows a two-pixel edge, while 0xD7 has its eighth column
// clear and stays blank there. 0x7C lies outside that range.
const GlyphCase kCustomSet[] = {
    {"0xD7 two pixels top left",
     0xD7,
     {"XX.......", kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow,
      kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow, kBlankRow}},
    {"0xCA right edge two pixels wide",
     0xCA,
     {".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX",
      ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX"}},
    {"0xCB right edge and a bottom row across the cell",
     0xCB,
     {".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX",
      ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", ".......XX", kFullRow}},
    {"0xDB standard full block kept",
     0xDB,
     {kFullRow, kFullRow, kFullRow, kFullRow, kFullRow, kFullRow, kFullRow, kFullRow, kFullRow, kFullRow, kFullRow,
      kFullRow, kFullRow, kFullRow, kFullRow, kFullRow}},
    {"0x7C the letter d with stroke, ninth column blank",
     0x7C,
     {kBlankRow, kBlankRow, "....XX...", "...XXXX..", "....XX...", "..XXXX...", ".XX.XX...", "XX..XX...", "XX..XX...",
      "XX..XX...", "XX..XX...", ".XXX.XX..", kBlankRow, kBlankRow, kBlankRow, kBlankRow}},
};

TEST(PixelGlyphs, CustomSetDrawsItsBitmapsWithTheNinthColumnRule) {
    HeadlessConsole console;
    toolkit::AUXFONT(console);
    for (const GlyphCase& sample : kCustomSet) {
        SCOPED_TRACE(sample.name);
        // The console and its loaded glyphs serve the whole loop; only the screen is filled anew,
        // so the previous sample's cell does not linger.
        console.screen().fill(0x07);
        console.screen().put(7, 33, sample.code, 0x0F);

        const RgbaImage image = render_screen(console.screen(), system_font());

        EXPECT_EQ(cell_picture(image, 7, 33, kWhite), sample.picture);
    }
}

TEST(PixelGlyphs, FontResetBringsTheStandardBoxLineBack) {
    HeadlessConsole console;
    toolkit::AUXFONT(console);
    // The cell is written only once. The later change of its picture must therefore come from
    // looking up the glyph when the screen is rendered.
    console.screen().put(0, 0, 0xC4, 0x0F);
    EXPECT_EQ(cell_picture(render_screen(console.screen(), system_font()), 0, 0, kWhite)[0], kFullRow)
        << "the custom 0xC4 is the top pixel row";

    FONTRESET(console);

    const auto standard = cell_picture(render_screen(console.screen(), system_font()), 0, 0, kWhite);
    EXPECT_EQ(standard[0], kBlankRow);
    // Searches pixel rows 5 to 10, since the end iterator is excluded; find returns that end when
    // no row is full. The exact row is left open because it depends on the installed font.
    EXPECT_NE(std::find(standard.begin() + 5, standard.begin() + 11, kFullRow), standard.begin() + 11)
        << "the standard horizontal line runs through the middle, across the whole cell";
}

struct ColourCase {
    const char* name;
    std::uint8_t attribute;
    bool paletted;
    Rgb8 foreground;
    Rgb8 background;
};

// The high digit of the attribute picks the background and the low digit the foreground: 0x4F is
// white (15) on red (4). Red appears with and without the palette to show that the palette leaves
// that entry alone.
const ColourCase kColours[] = {
    {"W+/R standard", 0x4F, false, kWhite, {170, 0, 0}},
    {"W+/R keeps its red under the palette", 0x4F, true, kWhite, {170, 0, 0}},
    {"N/G standard green", 0x20, false, {0, 0, 0}, {0, 170, 0}},
    {"N/G grey under the palette", 0x20, true, {0, 0, 0}, {182, 182, 182}},
    {"N/RG lighter grey under the palette", 0x60, true, {0, 0, 0}, {223, 223, 223}},
    {"N/BG pale cyan under the palette", 0x30, true, {0, 0, 0}, {121, 243, 243}},
};

TEST(PixelGlyphs, ScreenColoursFollowThePalette) {
    for (const ColourCase& sample : kColours) {
        SCOPED_TRACE(sample.name);
        // A new console for each case keeps a palette set by one case from colouring the next.
        HeadlessConsole console;
        toolkit::SETBLINK(console, false);
        toolkit::AUXFONT(console);
        if (sample.paletted) toolkit::PALETA(console);
        console.screen().put(1, 1, 0xDF, sample.attribute);  // upper half block: both colours in one cell

        const RgbaImage image = render_screen(console.screen(), system_font());

        // x = 9 + 8 = 17 is the cell's ninth column, lit because 0xDF is the last code that
        // repeats its eighth. y = 16 is the cell's top row, and 31 below is its bottom row.
        EXPECT_EQ(image.rgb(kCellWidth + 8, kGlyphHeight), sample.foreground);
        EXPECT_EQ(image.rgb(kCellWidth + 8, 2 * kGlyphHeight - 1), sample.background);
    }
}

}  // namespace
}  // namespace kalendici::platform
