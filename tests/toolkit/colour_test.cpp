/*
 * Checks how colour strings such as "W+/N" become colour pairs, and how those pairs, the blink
 * mode and the palette behave on a console. The table of cases reads one entry at a time without a
 * console; the later tests hand strings to set_colour and look at the result in the screen's
 * colour list. Each of those makes its own HeadlessConsole, which starts with 7 on 0 and blinking
 * on, so only the order of calls within a test matters.
 */
#include "toolkit/colour.h"

#include <gtest/gtest.h>

#include "platform/console/headless_console.h"
#include "platform/console/video_kit.h"

namespace kalendici::toolkit {
namespace {

using platform::ColourPair;

// The attribute is foreground + 16 * background, plus 0x80 for a blinking pair. The two numbers
// alone do not settle it: N/W* gives 0xF0 as background 15 with blink mode off, and as background
// 7 with the blink bit when it is on.
struct ColourCase {
    const char* text;
    bool blink_mode;
    int foreground;
    int background;
    int attribute;
};

class ColourStringTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourStringTest, ReadsColourNumbersAndAttribute) {
    const ColourCase& c = GetParam();
    const auto pair = read_colour_entry(c.text, c.blink_mode);
    // An entry that is not recognised ends the case here, because the lines below reach into the
    // optional.
    ASSERT_TRUE(pair.has_value()) << c.text;
    EXPECT_EQ(pair->foreground, c.foreground) << c.text;
    EXPECT_EQ(pair->background, c.background) << c.text;
    EXPECT_EQ(pair->attribute(), c.attribute) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Strings, ColourStringTest,
                         testing::Values(
                             // The strings the screens use, with the blink mode off as the screens have it.
                             ColourCase{"W/N", false, 7, 0, 0x07}, ColourCase{"W+/N", false, 15, 0, 0x0F},
                             ColourCase{"N/W", false, 0, 7, 0x70}, ColourCase{"W+/W", false, 15, 7, 0x7F},
                             ColourCase{"W/W", false, 7, 7, 0x77}, ColourCase{"W+/R", false, 15, 4, 0x4F},
                             ColourCase{"N/G", false, 0, 2, 0x20}, ColourCase{"R/G", false, 4, 2, 0x24},
                             ColourCase{"R/W", false, 4, 7, 0x74}, ColourCase{"N/RG", false, 0, 6, 0x60},
                             ColourCase{"R/RG", false, 4, 6, 0x64}, ColourCase{"N/BG", false, 0, 3, 0x30},
                             ColourCase{"N/W*", false, 0, 15, 0xF0},
                             // Case, order of letters, quotes and signs anywhere in the entry.
                             ColourCase{"w+/r", false, 15, 4, 0x4F}, ColourCase{"\"w+/r\"", false, 15, 4, 0x4F},
                             ColourCase{"N/GR", false, 0, 6, 0x60}, ColourCase{"N/GB", false, 0, 3, 0x30},
                             ColourCase{"N/W+", false, 8, 7, 0x78}, ColourCase{"+W/R", false, 15, 4, 0x4F},
                             ColourCase{"N*/W", false, 0, 15, 0xF0}, ColourCase{" N / W ", false, 0, 7, 0x70},
                             // No slash: the background is black.
                             ColourCase{"W+", false, 15, 0, 0x0F}, ColourCase{"R", false, 4, 0, 0x04},
                             // Digits, taken modulo 16; N removes the colour bits.
                             ColourCase{"14/1", false, 14, 1, 0x1E}, ColourCase{"17/4", false, 1, 4, 0x41},
                             ColourCase{"WN/RN", false, 0, 0, 0x00},
                             // I and X; skipped letters.
                             ColourCase{"I", false, 0, 7, 0x70}, ColourCase{"X", false, 0, 0, 0x00},
                             ColourCase{"Wq/Rz", false, 7, 4, 0x47},
                             // Blink mode on: the star blinks the foreground, the background stays 0..7.
                             ColourCase{"N/W*", true, 0, 7, 0xF0}, ColourCase{"W+/R", true, 15, 4, 0x4F}));

TEST(ColourString, EntryWithNothingRecognisedChangesNothing) {
    for (const char* text : {"", "   ", "\"\"", "qz;", ","}) EXPECT_FALSE(read_colour_entry(text, false)) << text;

    platform::HeadlessConsole console;
    set_colour(console, "W+/R");
    // The empty string must leave W+/R in force, and output_colour then answers that current
    // colour, 15 + 16 * 4 = 0x4F.
    set_colour(console, "");
    EXPECT_EQ(console.screen().current_colour(), (ColourPair{15, 4, false}));
    EXPECT_EQ(output_colour(console, "").attribute(), 0x4F);
}

TEST(ColourString, ListSetsEntriesInOrderAndSkipsEmptyOnes) {
    platform::HeadlessConsole console;
    set_colour(console, "N/W,N/RG");
    // A reference to the screen's own list, so the checks after the second set_colour see what it
    // changed.
    auto& list = console.screen().colour_list();
    EXPECT_EQ(list[0], (ColourPair{0, 7, false}));
    EXPECT_EQ(list[1], (ColourPair{0, 6, false}));
    // The empty place before the comma still counts: entry 0 keeps 0 on 7, and W+/B goes to entry
    // 1.
    set_colour(console, ",W+/B");
    EXPECT_EQ(list[0], (ColourPair{0, 7, false}));
    EXPECT_EQ(list[1], (ColourPair{15, 1, false}));

    const auto entries = read_colour_list("N/W,N/RG", false);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->attribute(), 0x60);
}

TEST(ColourString, OutputColourLeavesTheCurrentColourAlone) {
    platform::HeadlessConsole console;
    EXPECT_EQ(output_colour(console, "W+/R").attribute(), 0x4F);
    EXPECT_EQ(console.screen().current_colour(), (ColourPair{7, 0, false}));
}

TEST(SetBlink, BlinkingEntriesGetABrightBackgroundAndThePreviousModeIsAnswered) {
    platform::HeadlessConsole console;
    // Blinking is still on here, so the stars make blinking pairs and leave the backgrounds at 7
    // and 1.
    set_colour(console, "N/W*,W+/B*,R/G");
    auto& list = console.screen().colour_list();
    EXPECT_TRUE(list[0].blink);
    EXPECT_EQ(list[0].attribute(), 0xF0);

    EXPECT_TRUE(SETBLINK(console, false));
    EXPECT_FALSE(console.screen().blink_mode());
    // Turning blinking off moves the blink bit into the background: 7 + 8 = 15 and 1 + 8 = 9. R/G
    // does not blink and keeps its 2.
    EXPECT_EQ(list[0], (ColourPair{0, 15, false}));
    EXPECT_EQ(list[1], (ColourPair{15, 9, false}));
    EXPECT_EQ(list[2], (ColourPair{4, 2, false}));
    EXPECT_EQ(list[0].attribute(), 0xF0);  // the same look as before
    EXPECT_FALSE(SETBLINK(console, false));

    // With blinking off, a star in a new string gives the bright background directly, the same
    // pair SETBLINK made above.
    set_colour(console, "N/W*");
    EXPECT_EQ(list[0], (ColourPair{0, 15, false}));
}

TEST(Paleta, SetsTheProgramShadesAndTheModeSetBringsTheStandardOnesBack) {
    platform::HeadlessConsole console;
    PALETA(console);
    const platform::Palette& palette = console.screen().palette();
    const platform::Palette standard = platform::standard_palette();
    // clang-format off
    const std::pair<int, platform::Rgb63> changed[] = {
        {1, {0, 38, 35}}, {2, {45, 45, 45}}, {3, {30, 60, 60}}, {5, {0, 30, 30}},
        {6, {55, 55, 55}}, {9, {5, 5, 63}},  {13, {5, 5, 50}},  {14, {5, 5, 35}},
    };
    // clang-format on
    for (int colour = 0; colour < 16; ++colour) {
        // Every colour starts from its standard shade and is replaced only if listed, so a change
        // to a ninth colour would fail too.
        platform::Rgb63 expected = standard[static_cast<std::size_t>(colour)];
        for (const auto& [number, value] : changed)
            if (number == colour) expected = value;
        EXPECT_EQ(palette[static_cast<std::size_t>(colour)], expected) << "colour " << colour;
    }
    // One standard shade is checked by its numbers, as the loop compares the others only with what
    // standard_palette itself returns.
    EXPECT_EQ(standard[4], (platform::Rgb63{42, 0, 0}));

    platform::SWSETVMODE(console, 3);
    EXPECT_EQ(console.screen().palette(), standard);
    EXPECT_TRUE(console.screen().blink_mode());
}

TEST(Paleta, AnAdapterWithoutAProgrammablePaletteKeepsItsColours) {
    platform::HeadlessConsole console;
    // The answer has to be set before PALETA runs, since it decides whether the shades are loaded.
    console.machine_answers().vga = false;
    PALETA(console);
    EXPECT_EQ(console.screen().palette(), platform::standard_palette());
}

}  // namespace
}  // namespace kalendici::toolkit
