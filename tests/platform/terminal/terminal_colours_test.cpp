/*
 * Follows a palette entry, whose components run from 0 to 63, on its way to the terminal: widened
 * to 8 bits, matched to the nearest colour that the colour depth allows, and written as SGR
 * parameters. The depth itself comes from the terminal's environment unless an option forces it.
 * At 16 colours different entries can fall on the same colour, so the background tests check that
 * the listed pairs are moved apart again. The 256-colour table and the distance are worked out
 * here a second time, so the search is not measured against its own table.
 */
#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/colour_depth.h"

namespace kalendici::platform {
namespace {

// The quotient equals 85 × c / 21, which never falls exactly halfway between two whole numbers, so
// the rounding needs no rule for ties. Multiples of 21 come out exact: 21 gives 85 and 42 gives
// 170.
TEST(TerminalColours, PaletteComponentsBecome8BitRounded) {
    struct ComponentCase {
        std::uint8_t component;
        std::uint8_t expected;
    };
    // 255 × c / 63: 45 is 182.1, 55 is 222.6, 32 is 129.5, 38 is 153.8.
    constexpr ComponentCase cases[] = {{0, 0},    {1, 4},    {5, 20},   {21, 85},  {30, 121}, {32, 130},
                                       {38, 154}, {42, 170}, {45, 182}, {55, 223}, {63, 255}};
    for (const ComponentCase& c : cases) {
        // Red is tried alone and the other two together, so red exchanged with either of them
        // shows.
        EXPECT_EQ(to_rgb8({c.component, 0, 0}), (Rgb8{c.expected, 0, 0})) << int{c.component};
        EXPECT_EQ(to_rgb8({0, c.component, c.component}), (Rgb8{0, c.expected, c.expected}));
    }
}

// The xterm 256-colour table worked out on its own: the cube levels and the grey ramp.
Rgb8 xterm_colour(int index) {
    // Takes indexes from 16 to 255 only: below 16 the subtraction further down goes negative and
    // could index before the levels. A terminal's first 16 colours depend on its settings, so they
    // have no fixed values to compare.
    constexpr std::array<int, 6> levels{0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        // The ramp runs from 8 at index 232 to 238 at 255, so it fits in a byte.
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    // The cube counts red in steps of 36, green in steps of 6 and blue in ones. Index 130 leaves
    // 114, which is 3, 1 and 0, so the colour is 175, 95, 0.
    const int cube = index - 16;
    return {static_cast<std::uint8_t>(levels[cube / 36]), static_cast<std::uint8_t>(levels[cube / 6 % 6]),
            static_cast<std::uint8_t>(levels[cube % 6])};
}

// The squared distance is enough for comparing. The components are promoted to int before the
// subtraction, so a negative difference is no trouble, and the largest sum, 3 × 255 × 255, fits.
int distance(Rgb8 a, Rgb8 b) {
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
}

TEST(TerminalColours, Nearest256IsTheClosestOfTheCubeAndGreys) {
    // The value holds an entry as three digits in base 64: 97 is red 0, green 1, blue 33. The step
    // is odd, so blue takes all of its 64 values, and 2703 entries are tried instead of 262,144.
    for (int value = 0; value < 64 * 64 * 64; value += 97) {
        const Rgb63 entry{static_cast<std::uint8_t>(value / 4096), static_cast<std::uint8_t>(value / 64 % 64),
                          static_cast<std::uint8_t>(value % 64)};
        const Rgb8 colour = to_rgb8(entry);
        const int chosen = nearest_xterm256(colour);
        // These stop the test at once, because xterm_colour below cannot take a number outside its
        // range.
        ASSERT_GE(chosen, 16);
        ASSERT_LE(chosen, 255);
        EXPECT_EQ(xterm256_rgb(chosen), xterm_colour(chosen));
        // Less than or equal lets the search pick either of two colours that are equally near.
        for (int other = 16; other < 256; ++other)
            ASSERT_LE(distance(colour, xterm_colour(chosen)), distance(colour, xterm_colour(other)))
                << "entry " << int{entry.red} << "," << int{entry.green} << "," << int{entry.blue};
    }
}

TEST(TerminalColours, KnownColoursFindTheirTerminalColours) {
    struct KnownCase {
        const char* name;
        Rgb63 entry;
        int xterm256;
        int ansi16;
    };
    // The standard palette in VGA order finds the ANSI colour of the same look (ANSI counts
    // red as bit 0, VGA blue); the program's own shades find their nearest.
    constexpr KnownCase cases[] = {
        {"black", {0, 0, 0}, 16, 0},
        {"blue", {0, 0, 42}, 19, 4},
        {"green", {0, 42, 0}, 34, 2},
        {"cyan", {0, 42, 42}, 37, 6},
        {"red", {42, 0, 0}, 124, 1},
        {"magenta", {42, 0, 42}, 127, 5},
        {"brown", {42, 21, 0}, 130, 3},
        {"light grey", {42, 42, 42}, 248, 7},
        {"dark grey", {21, 21, 21}, 240, 8},
        {"bright blue", {21, 21, 63}, 63, 12},
        {"bright green", {21, 63, 21}, 83, 10},
        {"bright cyan", {21, 63, 63}, 87, 14},
        {"bright red", {63, 21, 21}, 203, 9},
        {"bright magenta", {63, 21, 63}, 207, 13},
        {"yellow", {63, 63, 21}, 227, 11},
        {"white", {63, 63, 63}, 231, 15},
        {"the dialogs' grey", {45, 45, 45}, 249, 7},
        {"the menu items' grey", {55, 55, 55}, 253, 15},
        {"the pale cyan", {30, 60, 60}, 123, 14},
    };
    // Light grey widens to 170 in each component; index 248 of the ramp is 168 and beats the
    // cube's 175. Light grey and the dialogs' grey stay apart as 248 and 249, yet both become 7 at
    // 16 colours, the kind of collision that the background tests deal with.
    for (const KnownCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearest_xterm256(to_rgb8(c.entry)), c.xterm256);
        EXPECT_EQ(nearest_ansi16(to_rgb8(c.entry)), c.ansi16);
    }
}

TEST(TerminalColours, EachDepthWritesItsOwnSgrParameters) {
    struct SgrCase {
        ColourDepth depth;
        Rgb63 entry;
        bool background;
        const char* expected;
    };
    // At 16 colours the parameter is 30 plus the number for a foreground and 40 plus it for a
    // background; numbers from 8 up count from 90 and 100 instead. So 9 as a foreground gives 91
    // and 15 as a background gives 107.
    const SgrCase cases[] = {
        {ColourDepth::direct, {42, 21, 0}, false, "38;2;170;85;0"},
        {ColourDepth::direct, {45, 45, 45}, true, "48;2;182;182;182"},
        {ColourDepth::indexed256, {63, 21, 21}, false, "38;5;203"},
        {ColourDepth::indexed256, {0, 0, 42}, true, "48;5;19"},
        {ColourDepth::ansi16, {42, 0, 0}, false, "31"},
        {ColourDepth::ansi16, {63, 21, 21}, false, "91"},
        {ColourDepth::ansi16, {0, 0, 42}, true, "44"},
        {ColourDepth::ansi16, {63, 63, 63}, true, "107"},
    };
    for (const SgrCase& c : cases) {
        std::string out;
        // Both calls take the same depth, since what the colour value means depends on it. Only
        // the parameters come out: the start of the escape sequence and its final m are not part
        // of the result.
        append_sgr_colour(out, c.depth, terminal_colour(c.depth, c.entry), c.background);
        EXPECT_EQ(out, c.expected);
    }
}

// A terminal environment of the colour variables only.
TerminalEnvironment environment(std::string term, std::string colour_term, bool inside_tmux, bool inside_screen,
                                std::optional<std::int32_t> terminfo_colours) {
    TerminalEnvironment made;
    made.term = std::move(term);
    made.colour_term = std::move(colour_term);
    made.inside_tmux = inside_tmux;
    made.inside_screen = inside_screen;
    // No value means that no terminfo colour count is known, which is not the same as a small
    // count.
    made.terminfo_colours = terminfo_colours;
    return made;
}

TEST(ColourDepth, TheTerminalsAnnouncementDecides) {
    struct DepthCase {
        const char* name;
        TerminalEnvironment environment;
        ColourDepth expected;
    };
    // The cases fix an order. Inside GNU screen COLORTERM is passed over; elsewhere it comes
    // first, then the name in TERM, then terminfo's count, so rxvt-256color keeps 256 colours
    // although its entry says 88. When none of them tells more, 16 colours are left.
    const DepthCase cases[] = {
        {"COLORTERM truecolor", environment("xterm-256color", "truecolor", false, false, std::nullopt),
         ColourDepth::direct},
        {"COLORTERM 24bit", environment("xterm", "24bit", false, false, std::nullopt), ColourDepth::direct},
        {"256 colours by name", environment("xterm-256color", "", false, false, std::nullopt), ColourDepth::indexed256},
        {"rxvt with 256 colours", environment("rxvt-unicode-256color", "", false, false, std::nullopt),
         ColourDepth::indexed256},
        {"plain xterm", environment("xterm", "", false, false, std::nullopt), ColourDepth::ansi16},
        {"the Linux console", environment("linux", "", false, false, std::nullopt), ColourDepth::ansi16},
        {"no TERM", environment("", "", false, false, std::nullopt), ColourDepth::ansi16},
        {"kitty over ssh", environment("xterm-kitty", "", false, false, std::nullopt), ColourDepth::direct},
        {"a direct-colour terminal by name", environment("xterm-direct", "", false, false, std::nullopt),
         ColourDepth::direct},
        {"tmux passes 24-bit on", environment("tmux-256color", "truecolor", true, false, std::nullopt),
         ColourDepth::direct},
        {"tmux with 256 colours", environment("screen-256color", "", true, false, std::nullopt),
         ColourDepth::indexed256},
        {"tmux with 16 colours", environment("screen", "", true, false, std::nullopt), ColourDepth::ansi16},
        {"GNU screen ignores COLORTERM", environment("screen-256color", "truecolor", false, true, std::nullopt),
         ColourDepth::indexed256},
        {"GNU screen with 16 colours", environment("screen", "truecolor", false, true, std::nullopt),
         ColourDepth::ansi16},
        {"a terminfo entry of 256 colours", environment("xterm-new", "", false, false, 256), ColourDepth::indexed256},
        {"a terminfo entry of 8 colours", environment("xterm", "", false, false, 8), ColourDepth::ansi16},
        {"a direct-colour terminfo entry", environment("st", "", false, false, 1 << 24), ColourDepth::direct},
        {"the name counts before the entry", environment("rxvt-256color", "", false, false, 88),
         ColourDepth::indexed256},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detect_colour_depth(c.environment), c.expected);
        EXPECT_EQ(resolve_colour_depth(ColourDepth::automatic, c.environment), c.expected);
    }
}

// The standard palette with the greys and the cyan that the screens' palette sets, and the
// blues of the shades that differ only a little.
Palette greys_palette() {
    // Entries not set here keep their standard values, and the cases below rely on that for 0, 7,
    // 8 and 15.
    Palette palette = standard_palette();
    palette[2] = {45, 45, 45};
    palette[6] = {55, 55, 55};
    palette[3] = {30, 60, 60};
    palette[9] = {5, 5, 63};
    palette[13] = {5, 5, 50};
    return palette;
}

// The pairs the screens keep apart: the list (7) and the dialog body (2), the body and the
// fields (15), the menu items (6) and the fields, the window and the menu items, the body and
// the buttons (6), the others and the selected item (3).
const std::vector<ApartBackgrounds> kScreenPairs{{7, 2}, {2, 15}, {6, 15}, {7, 6}, {2, 6}, {6, 3}};

TEST(TerminalBackgrounds, At16ColoursTheYieldingNumberTakesTheNearestFreeColourOfItsKind) {
    struct ApartCase {
        const char* name;
        // In each pair the second number is the one that gives way, so {15, 6} and {6, 15} have
        // different results.
        std::vector<ApartBackgrounds> pairs;
        std::vector<std::pair<int, int>> moved;  // colour number, the ANSI colour it shows instead
    };
    // Nearest: 2 and 7 grey (7), 6 and 15 bright white (15), 3 bright cyan (14), 9 and 13 blue (4).
    const ApartCase cases[] = {
        {"no pairs", {}, {}},
        {"a pair already apart", {{0, 7}, {6, 3}}, {}},
        // 2 finds grey and bright white at its partners and takes dark grey; 15 then finds dark
        // grey and bright white and takes grey.
        {"the screens' pairs", kScreenPairs, {{2, 8}, {15, 7}}},
        {"the second gives way", {{15, 6}}, {{6, 7}}},
        {"the other way round", {{6, 15}}, {{15, 7}}},
        {"every grey taken by a partner", {{7, 2}, {0, 2}, {8, 2}, {15, 2}}, {}},
        {"a colour among the colours", {{9, 13}}, {{13, 12}}},
    };
    const Palette palette = greys_palette();
    // What each number shows when nothing has to be kept apart. Each case starts from it and lists
    // only the numbers that move, so a number moved without need fails too.
    const std::array<std::uint32_t, 16> nearest = terminal_palette(ColourDepth::ansi16, palette);
    // With all four greys at its partners, 2 finds none free and keeps 7, shared with number 7. In
    // the last case 13 leaves blue for bright blue, not for a grey.
    for (const ApartCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint32_t, 16> expected = nearest;
        for (const auto& [number, colour] : c.moved)
            expected[static_cast<std::size_t>(number)] = static_cast<std::uint32_t>(colour);
        EXPECT_EQ(terminal_backgrounds(ColourDepth::ansi16, palette, c.pairs), expected);
    }
    // Proves that the collisions are really there: if these numbers already differed, the cases
    // above could pass without anything having been moved.
    EXPECT_EQ(nearest[2], 7u);
    EXPECT_EQ(nearest[7], 7u);
    EXPECT_EQ(nearest[6], 15u);
    EXPECT_EQ(nearest[13], 4u);
}

TEST(TerminalBackgrounds, DeeperColoursShowEveryEntryAsItIs) {
    // At these depths the list's grey and the dialog body's differ already, 170 against 182 in
    // each component, so the pairs must change nothing.
    const Palette palette = greys_palette();
    for (const ColourDepth depth : {ColourDepth::direct, ColourDepth::indexed256})
        EXPECT_EQ(terminal_backgrounds(depth, palette, kScreenPairs), terminal_palette(depth, palette));
}

TEST(ColourDepth, AColorOptionForcesTheDepth) {
    // Left to detection, this environment would get direct colour and the next one 16 colours, so
    // each forced depth contradicts at least one of them.
    TerminalEnvironment truecolour;
    truecolour.term = "xterm-256color";
    truecolour.colour_term = "truecolor";
    TerminalEnvironment console;
    console.term = "linux";
    console.terminfo_colours = 8;
    for (const ColourDepth forced : {ColourDepth::direct, ColourDepth::indexed256, ColourDepth::ansi16}) {
        EXPECT_EQ(resolve_colour_depth(forced, truecolour), forced);
        EXPECT_EQ(resolve_colour_depth(forced, console), forced);
    }
}

}  // namespace
}  // namespace kalendici::platform
