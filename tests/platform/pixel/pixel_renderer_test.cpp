/*
 * Renders hand-made screens with tiny invented fonts and compares single pixels, so the results do
 * not depend on an installed font. Each test sets up a ScreenModel with glyphs, attributes,
 * palette or cursor, passes it to render_screen with a StandardFont, and reads the picture back
 * through lit_columns, pixels_of_colour or rgb. Glyphs, palette and cursor are looked up at
 * rendering time, so the order of writing a cell and changing them does not matter.
 */
#include "platform/pixel/pixel_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kalendici::platform {
namespace {

constexpr Rgb8 kBlack{0, 0, 0};
constexpr Rgb8 kRed{170, 0, 0};
constexpr Rgb8 kLightGrey{170, 170, 170};
constexpr Rgb8 kWhite{255, 255, 255};

GlyphBitmap uniform(std::uint8_t row) {
    GlyphBitmap glyph{};
    glyph.fill(row);
    return glyph;
}

// A standard font of a few codes, each glyph the same byte on every row.
StandardFont test_font(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> rows_by_code) {
    // Codes not listed keep their value-initialised entry, which renders as blank;
    // CodeTheFontLacksIsBlank relies on this.
    StandardFont::GlyphsByCode glyphs{};
    for (const auto& [code, row] : rows_by_code) glyphs[code] = uniform(row);
    return StandardFont(glyphs);
}

// The cell's pixel row as 'X' for the foreground colour and '.' for anything else.
std::string lit_columns(const RgbaImage& image, int row, int column, int pixel_row, Rgb8 foreground) {
    std::string marks;
    for (int x = 0; x < kCellWidth; ++x)
        marks += image.rgb(column * kCellWidth + x, row * kGlyphHeight + pixel_row) == foreground ? 'X' : '.';
    return marks;
}

// Counts over the whole picture, so a test can also prove that nothing was drawn outside the cell
// it looks at.
int pixels_of_colour(const RgbaImage& image, Rgb8 colour) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += image.rgb(x, y) == colour;
    return count;
}

TEST(PixelRenderer, DrawsTheWholeScreenOpaque) {
    const RgbaImage image = render_screen(ScreenModel{}, test_font({}));

    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 400);
    // The size must hold before the loop below means anything: 80 columns of 9 pixels, 25 rows of
    // 16, four bytes a pixel. The loop asserts fatally so that one fault does not report hundreds
    // of thousands of pixels.
    ASSERT_EQ(image.pixels.size(), 720u * 400u * 4u);
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += 4) ASSERT_EQ(image.pixels[alpha], 0xFF);
}

struct NinthColumnCase {
    const char* name;
    std::uint8_t code;
    std::uint8_t row_bits;
    bool custom;  // loaded into the model, else from the standard font
    const char* lit;
};

// Bit 0x80 is the leftmost column and 0x01 the eighth. The codes sit on both sides of each end of
// the range, 0xBF and 0xC0, 0xDF and 0xE0. The custom rows show that the code decides the repeat,
// not where the glyph came from.
const NinthColumnCase kNinthColumn[] = {
    {"custom right edge repeats", 0xCA, 0x01, true, ".......XX"},
    {"custom left edge", 0xCF, 0xC0, true, "XX......."},
    {"first repeating code", 0xC0, 0x01, false, ".......XX"},
    {"last repeating code", 0xDF, 0xFF, false, "XXXXXXXXX"},
    {"code below the range", 0xBF, 0xFF, false, "XXXXXXXX."},
    {"code above the range", 0xE0, 0x01, false, ".......X."},
    {"custom letter outside the range", 0x5C, 0x01, true, ".......X."},
};

TEST(PixelRenderer, NinthColumnRepeatsTheEighthOnlyForC0ToDF) {
    for (const NinthColumnCase& sample : kNinthColumn) {
        SCOPED_TRACE(sample.name);
        ScreenModel screen;
        if (sample.custom) {
            const GlyphBitmap glyph = uniform(sample.row_bits);
            screen.load_glyphs(sample.code, std::span(&glyph, 1));
        }
        screen.put(3, 5, sample.code, 0x0F);
        // A custom glyph is paired with an empty standard font, so its lit pixels can come only
        // from the model.
        const StandardFont font = sample.custom ? test_font({}) : test_font({{sample.code, sample.row_bits}});

        const RgbaImage image = render_screen(screen, font);

        for (int pixel_row = 0; pixel_row < kGlyphHeight; ++pixel_row)
            ASSERT_EQ(lit_columns(image, 3, 5, pixel_row, kWhite), sample.lit) << "pixel row " << pixel_row;
        // For ".......XX" this is 2, so the picture must hold exactly 16 * 2 = 32 white pixels.
        const auto lit_per_row = std::count(sample.lit, sample.lit + kCellWidth, 'X');
        EXPECT_EQ(pixels_of_colour(image, kWhite), kGlyphHeight * lit_per_row) << "nothing is drawn outside the cell";
    }
}

TEST(PixelRenderer, TopRowLeftmostBitIsTheCellsTopLeftPixel) {
    ScreenModel screen;
    GlyphBitmap corner{};
    corner[0] = 0xC0;
    screen.load_glyphs(0xD7, std::span(&corner, 1));
    screen.put(24, 79, 0xD7, 0x07);
    // A visible cursor is drawn in its cell's foreground and could add light grey pixels to the
    // count below.
    screen.set_cursor_visible(false);

    const RgbaImage image = render_screen(screen, test_font({}));

    EXPECT_EQ(pixels_of_colour(image, kLightGrey), 2);
    // The last cell starts at x = 79 * 9 = 711, y = 24 * 16 = 384. 0xC0 sets the two leftmost
    // bits, hence 711 and 712.
    EXPECT_EQ(image.rgb(711, 384), kLightGrey);
    EXPECT_EQ(image.rgb(712, 384), kLightGrey);
}

TEST(PixelRenderer, LoadedGlyphReplacesTheStandardOneUntilTheFontIsReset) {
    ScreenModel screen;
    const GlyphBitmap custom = uniform(0x0F);
    screen.load_glyphs('@', std::span(&custom, 1));
    screen.put(0, 0, '@', 0x07);
    screen.put(0, 1, 'A', 0x07);
    // The standard glyphs light the left half and the custom one the right half, so the lit
    // columns tell which source was used.
    const StandardFont font = test_font({{'@', 0xF0}, {'A', 0xF0}});

    const RgbaImage custom_image = render_screen(screen, font);
    EXPECT_EQ(lit_columns(custom_image, 0, 0, 7, kLightGrey), "....XXXX.");
    EXPECT_EQ(lit_columns(custom_image, 0, 1, 7, kLightGrey), "XXXX.....")
        << "codes not loaded keep the standard glyph";

    screen.reset_font();
    const RgbaImage standard_image = render_screen(screen, font);
    EXPECT_EQ(lit_columns(standard_image, 0, 0, 7, kLightGrey), "XXXX.....");
}

TEST(PixelRenderer, CodeTheFontLacksIsBlank) {
    ScreenModel screen;
    screen.put(10, 10, 'Q', 0x4F);

    const RgbaImage image = render_screen(screen, test_font({{'A', 0xFF}}));

    EXPECT_EQ(lit_columns(image, 10, 10, 8, kWhite), ".........");
    // A missing glyph blanks only the foreground; the cell still gets its background, red from
    // attribute 0x4F.
    EXPECT_EQ(image.rgb(10 * kCellWidth, 10 * kGlyphHeight), kRed);
}

struct ColourCase {
    std::uint8_t attribute;
    bool blink_mode;
    Rgb8 foreground;
    Rgb8 background;
};

// With blink mode off, the top bit belongs to the background: 0xCF has background 12, light red.
// With it on, that bit means blinking and leaves background 4, plain red.
const ColourCase kColours[] = {
    {0x4F, false, kWhite, kRed},
    {0x07, false, kLightGrey, kBlack},
    {0x71, false, {0, 0, 170}, kLightGrey},
    {0x6E, false, {255, 255, 85}, {170, 85, 0}},
    {0xCF, false, kWhite, {255, 85, 85}},
    {0x80, false, kBlack, {85, 85, 85}},
    {0xCF, true, kWhite, kRed},  // blinking: its visible phase, background 0..7
    {0xF0, true, kBlack, kLightGrey},
};

TEST(PixelRenderer, AttributeGivesTheStandardPaletteColours) {
    for (const ColourCase& sample : kColours) {
        SCOPED_TRACE(::testing::Message()
                     << "attribute " << std::hex << int{sample.attribute} << " blink " << sample.blink_mode);
        ScreenModel screen;
        screen.set_blink_mode(sample.blink_mode);
        screen.put(12, 40, 'H', sample.attribute);

        const RgbaImage image = render_screen(screen, test_font({{'H', 0xF0}}));

        // Glyph row 0xF0 lights columns 0 to 3, so the cell's top left pixel is foreground and
        // column 7 of its bottom row is background.
        EXPECT_EQ(image.rgb(40 * kCellWidth, 12 * kGlyphHeight), sample.foreground);
        EXPECT_EQ(image.rgb(40 * kCellWidth + 7, 12 * kGlyphHeight + 15), sample.background);
    }
}

TEST(PixelRenderer, PaletteChangeShowsOnCellsAlreadyDrawn) {
    ScreenModel screen;
    // The cell is written before entry 2 changes, and a blank glyph leaves it all background.
    // Component 45 widens to 45 * 255 / 63 = 182.1, so 182.
    screen.put(5, 5, ' ', 0x20);
    screen.set_palette_entry(2, {45, 45, 45});

    const RgbaImage image = render_screen(screen, test_font({}));

    EXPECT_EQ(image.rgb(5 * kCellWidth + 4, 5 * kGlyphHeight + 4), (Rgb8{182, 182, 182}));
}

TEST(PixelRenderer, WidensPaletteComponentsRoundingToNearest) {
    // The expected value is component * 255 / 63, rounded. 35 gives 141.67 and so 142, where
    // truncation would give 141; 50 gives 202.4 and so 202, where repeating the top bits below a
    // shift would give 203.
    const std::pair<std::uint8_t, std::uint8_t> kWidened[] = {
        {0, 0},    {5, 20},   {21, 85},  {30, 121}, {35, 142}, {38, 154},
        {42, 170}, {45, 182}, {50, 202}, {55, 223}, {60, 243}, {63, 255},
    };
    for (const auto& [component, expected] : kWidened) {
        EXPECT_EQ(to_rgb8({component, 0, 0}).red, expected) << "component " << int{component};
        EXPECT_EQ(to_rgb8({0, component, 0}).green, expected);
        EXPECT_EQ(to_rgb8({0, 0, component}).blue, expected);
    }
}

TEST(PixelRenderer, VisibleCursorUnderlinesItsWholeCell) {
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        ScreenModel screen;
        // A space in the empty font draws no foreground, so any yellow (entry 14 of attribute
        // 0x1E) must come from the cursor. It fills pixel rows 14 and 15 across nine columns, 18
        // pixels in all.
        screen.put(2, 3, ' ', 0x1E);
        screen.move_cursor(2, 3);
        screen.set_cursor_visible(visible);
        const Rgb8 yellow{255, 255, 85};

        const RgbaImage image = render_screen(screen, test_font({}));

        const std::string underline = visible ? "XXXXXXXXX" : ".........";
        EXPECT_EQ(lit_columns(image, 2, 3, 13, yellow), ".........");
        EXPECT_EQ(lit_columns(image, 2, 3, 14, yellow), underline);
        EXPECT_EQ(lit_columns(image, 2, 3, 15, yellow), underline);
        EXPECT_EQ(pixels_of_colour(image, yellow), visible ? 2 * kCellWidth : 0);
    }
}

}  // namespace
}  // namespace kalendici::platform
