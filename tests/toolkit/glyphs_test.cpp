/*
 * Checks the program's own character shapes, first as the list of runs to load and then as the
 * font in force on a HeadlessConsole. AUXFONT loads the runs, and either FONTRESET or a mode set
 * takes them out of force again.
 */
#include "toolkit/glyphs.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console/headless_console.h"
#include "platform/console/video_kit.h"

namespace kalendici::toolkit {
namespace {

TEST(Glyphs, RunsAreLoadedInTheirOrder) {
    std::vector<std::pair<int, std::size_t>> shapes;
    for (const GlyphRun& run : custom_glyph_runs()) {
        shapes.emplace_back(run.first_code, run.glyphs.size());
        // Each run is cut from the custom glyph list at codes that follow each other.
        for (std::size_t index = 0; index < run.glyphs.size(); ++index)
            EXPECT_EQ(run.glyphs[index].code, run.first_code + index) << "run at 0x" << std::hex << int{run.first_code};
    }
    const std::vector<std::pair<int, std::size_t>> expected = {
        {0x40, 1}, {0x5B, 4}, {0x60, 1}, {0x7B, 4}, {0xA8, 1}, {0xAD, 2}, {0xC2, 1},
        {0xC4, 2}, {0xCA, 2}, {0xCD, 3}, {0xD1, 3}, {0xF4, 1}, {0x10, 2}, {0xD4, 2},
        {0xC6, 2}, {0x14, 1}, {0xAF, 1}, {0xD6, 1}, {0xD7, 1}, {0xD8, 1}, {0xD9, 1},
    };
    // Comparing the vectors checks the order as well as the sizes: the run at 0x10 must come after
    // the one at 0xF4.
    EXPECT_EQ(shapes, expected);
}

TEST(Glyphs, AuxfontPutsTheSetInForceAndTheModeEndBringsTheStandardFontBack) {
    platform::HeadlessConsole console;
    AUXFONT(console);
    const platform::ScreenModel& screen = console.screen();
    EXPECT_TRUE(screen.custom_font_in_force());
    int loaded = 0;
    for (int code = 0; code < 256; ++code) loaded += screen.loaded_glyph(static_cast<std::uint8_t>(code)) ? 1 : 0;
    // The sum of the run lengths listed in the test above; no code occurs in two runs.
    EXPECT_EQ(loaded, 37);
    // A few bitmaps whose shapes the frames rely on.
    EXPECT_EQ(screen.loaded_glyph(0xD7)->at(0), 0xC0);
    EXPECT_EQ(screen.loaded_glyph(0xCA)->at(8), 0x01);
    EXPECT_EQ(screen.loaded_glyph(0xC4)->at(0), 0xFF);
    EXPECT_EQ(screen.loaded_glyph(0xC4)->at(1), 0x00);
    EXPECT_EQ(screen.loaded_glyph(0x5C)->at(6), 0xF6);
    EXPECT_EQ(screen.loaded_glyph(0xF4)->at(13), 0x3C);
    // These codes must keep their standard shapes; 0xDB, for one, fills the title row of the
    // windows.
    for (const std::uint8_t standard : {0xDB, 0xDC, 0xDF, 0xFE, 0xB3}) EXPECT_FALSE(screen.loaded_glyph(standard));

    platform::FONTRESET(console);
    EXPECT_FALSE(screen.custom_font_in_force());
    // Loaded once more, so that the mode set has a custom font to take out of force.
    AUXFONT(console);
    platform::SWSETVMODE(console, 3);
    EXPECT_FALSE(screen.custom_font_in_force());
}

}  // namespace
}  // namespace kalendici::toolkit
