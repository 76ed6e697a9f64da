/*
 * Checks the boxes, centred texts and buzzer by running them on a HeadlessConsole and reading its
 * cells, cursor and tones back. drawn_extent finds the area that was touched, codes reads the
 * characters of one row, and frame_row builds the row to compare it with. Each case draws on a new
 * console, because the extent takes in everything drawn since the screen was clear.
 */
#include "toolkit/frames.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/headless_console.h"
#include "support/screen_cells.h"
#include "toolkit/colour.h"

namespace kalendici::toolkit {
namespace {

using kalendici::testing::codes;
using platform::HeadlessConsole;

// The rows and columns that hold anything but the cleared screen.
struct Extent {
    // The limits start inside out, so the first drawn cell sets all four; a bottom of -1 means
    // that nothing was drawn.
    int top = 99, left = 99, bottom = -1, right = -1;
};
Extent drawn_extent(const HeadlessConsole& console) {
    Extent extent;
    for (int row = 0; row < platform::kRows; ++row)
        for (int column = 0; column < platform::kColumns; ++column)
            if (!(console.screen().cell(row, column) == platform::Cell{})) {
                extent.top = std::min(extent.top, row);
                extent.bottom = std::max(extent.bottom, row);
                extent.left = std::min(extent.left, column);
                extent.right = std::max(extent.right, column);
            }
    return extent;
}

// The width counts both end codes and must be at least 2, since width - 2 becomes an unsigned
// length: a width of 5 gives three fill characters between the ends.
std::string frame_row(char first, char fill, char last, int width) {
    return first + std::string(static_cast<std::size_t>(width - 2), fill) + last;
}

struct BoxCase {
    const char* name;
    void (*draw)(platform::Console&);
    // The edges belong to the box. The sizes given to CNTWINBOX and CNTBOX are distances between
    // edges, so 39 and 7 cover columns 20 to 59 and rows 8 to 15, which is 40 columns by 8 rows.
    int top, left, bottom, right;
    // A window has a solid title row of 0xDB in place of the frame's top row; the other rows are
    // alike.
    bool window;
    std::uint8_t attribute;
};

// The calls the screens make, with the areas they cover.
const BoxCase kBoxCases[] = {
    {"entry window", [](platform::Console& c) { MYWINBOX(c, 2, 11, 22, 68, "W/W"); }, 2, 11, 22, 68, true, 0x77},
    {"delete dialog", [](platform::Console& c) { CNTWINBOX(c, 39, 7, "N/G"); }, 8, 20, 15, 59, true, 0x20},
    {"find dialog", [](platform::Console& c) { CNTWINBOX(c, 36, 3, "N/G"); }, 10, 21, 13, 57, true, 0x20},
    {"find not found", [](platform::Console& c) { CNTWINBOX(c, 36, 3, "N/W"); }, 10, 21, 13, 57, true, 0x70},
    {"find message box", [](platform::Console& c) { MYBOX(c, 13, 21, 15, 57, "N/W"); }, 13, 21, 15, 57, false, 0x70},
    {"add dialog", [](platform::Console& c) { CNTWINBOX(c, 43, 4, "N/G"); }, 10, 18, 14, 61, true, 0x20},
    {"centred box", [](platform::Console& c) { CNTBOX(c, 43, 4, "N/G"); }, 10, 18, 14, 61, false, 0x20},
};

TEST(Frames, EachBoxTheScreensDrawCoversItsAreaCellByCell) {
    for (const BoxCase& box : kBoxCases) {
        HeadlessConsole console;
        // A colour that none of the boxes uses, 15 + 16 * 1 = 0x1F, so a box that left its own
        // colour behind would show in the last check.
        set_colour(console, "W+/B");
        box.draw(console);
        SCOPED_TRACE(box.name);
        const Extent extent = drawn_extent(console);
        EXPECT_EQ(extent.top, box.top);
        EXPECT_EQ(extent.left, box.left);
        EXPECT_EQ(extent.bottom, box.bottom);
        EXPECT_EQ(extent.right, box.right);
        const int width = box.right - box.left + 1;
        EXPECT_EQ(codes(console.screen(), box.top, box.left, box.right),
                  box.window ? std::string(static_cast<std::size_t>(width), '\xDB')
                             : frame_row('\xC2', '\xC4', '\xC5', width));
        for (int row = box.top + 1; row < box.bottom; ++row)
            EXPECT_EQ(codes(console.screen(), row, box.left, box.right), frame_row('\xCF', ' ', '\xCA', width)) << row;
        EXPECT_EQ(codes(console.screen(), box.bottom, box.left, box.right), frame_row('\xCE', '\xCD', '\xCB', width));
        // The blank inside is checked along with the frame, so the box must paint its whole area.
        // ASSERT ends the test at the first wrong cell, as the entry window alone has 21 * 58 =
        // 1218 of them.
        for (int row = box.top; row <= box.bottom; ++row)
            for (int column = box.left; column <= box.right; ++column)
                ASSERT_EQ(console.screen().cell(row, column).attribute, box.attribute) << row << "," << column;
        // None of them changes the current colour.
        EXPECT_EQ(console.screen().current_colour().attribute(), 0x1F);
    }
}

TEST(Frames, DegenerateFrames) {
    {
        HeadlessConsole console;  // bottom right under top: no side rows
        MYBOX(console, 5, 10, 6, 14, "N/W");
        EXPECT_EQ(codes(console.screen(), 5, 10, 14), "\xC2\xC4\xC4\xC4\xC5");
        EXPECT_EQ(codes(console.screen(), 6, 10, 14), "\xCE\xCD\xCD\xCD\xCB");
        EXPECT_EQ(drawn_extent(console).bottom, 6);
    }
    {
        HeadlessConsole console;  // top and bottom coincide: the bottom row, written second, shows
        MYBOX(console, 5, 10, 5, 14, "N/W");
        EXPECT_EQ(codes(console.screen(), 5, 10, 14), "\xCE\xCD\xCD\xCD\xCB");
    }
    {
        HeadlessConsole console;  // right = left + 1: the two end codes alone
        MYBOX(console, 5, 10, 8, 11, "N/W");
        EXPECT_EQ(codes(console.screen(), 5, 10, 11), "\xC2\xC5");
        EXPECT_EQ(codes(console.screen(), 6, 10, 11), "\xCF\xCA");
        EXPECT_EQ(codes(console.screen(), 8, 10, 11), "\xCE\xCB");
        EXPECT_EQ(drawn_extent(console).right, 11);
    }
    {
        HeadlessConsole console;  // right < left: the window's title row writes nothing
        MYWINBOX(console, 5, 10, 7, 9, "N/W");
        EXPECT_EQ(console.screen().cell(5, 10).code, ' ');
        // The bottom row still gets both end codes, so the second one lands in column 11, beyond
        // the right edge of 9 that was asked for.
        EXPECT_EQ(codes(console.screen(), 7, 10, 11), "\xCE\xCB");
    }
}

// The first column is (80 - length) / 2 rounded down: 37 gives 21 and 36 gives 22. From 78 on the
// text starts in column 1, and a longer one loses its end.
TEST(SayCenter, CentresOddAndEvenLengthsAndCutsAt78) {
    struct CentreCase {
        std::size_t length;
        int first_column;
        std::size_t shown;
    };
    const CentreCase cases[] = {{37, 21, 37}, {36, 22, 36}, {40, 20, 40}, {44, 18, 44},
                                {77, 1, 77},  {78, 1, 78},  {79, 1, 78},  {80, 1, 78}};
    for (const CentreCase& c : cases) {
        HeadlessConsole console;
        set_colour(console, "W+/R");
        std::string text(c.length, 'x');
        text.back() = 'e';
        SAYCENTER(console, 4, text);
        SCOPED_TRACE(c.length);
        const Extent extent = drawn_extent(console);
        EXPECT_EQ(extent.left, c.first_column);
        EXPECT_EQ(extent.right, c.first_column + static_cast<int>(c.shown) - 1);
        EXPECT_EQ(console.screen().cell(4, c.first_column).attribute, 0x4F);
        // The cursor stops just behind the last character shown: for length 37 that is 21 + 37 =
        // 58.
        EXPECT_EQ(console.screen().cursor_column(), c.first_column + static_cast<int>(c.shown));
    }
}

TEST(SayCenter, EmptyTextOnlyPlacesTheCursor) {
    HeadlessConsole console;
    SAYCENTER(console, 7, "");
    // The untouched bottom of -1 shows that no cell was written; the cursor goes to (80 - 0) / 2 =
    // 40.
    EXPECT_EQ(drawn_extent(console).bottom, -1);
    EXPECT_EQ(console.screen().cursor_row(), 7);
    EXPECT_EQ(console.screen().cursor_column(), 40);
}

TEST(SayCenter, ATitleOfWidthPlusOneCoversTheWindowTitleRow) {
    HeadlessConsole console;
    CNTWINBOX(console, 39, 7, "N/G");
    set_colour(console, "W+/R");
    // A window of width 39 covers 40 columns, and a text of 40 starts at (80 - 40) / 2 = 20, so it
    // fills columns 20 to 59 exactly. One character less would leave a cell of the title row
    // showing.
    SAYCENTER(console, 8, std::string(40, 'T'));
    EXPECT_EQ(codes(console.screen(), 8, 20, 59), std::string(40, 'T'));
    EXPECT_EQ(console.screen().cell(8, 19).code, ' ');
    EXPECT_EQ(console.screen().cell(8, 60).code, ' ');
}

TEST(Buzzer, SoundsSixtyHertzForTenTicks) {
    HeadlessConsole console;
    BUZZER(console);
    ASSERT_EQ(console.tones().size(), 1u);
    EXPECT_EQ(console.tones()[0].frequency, 60);
    EXPECT_EQ(console.tones()[0].duration, 10 * platform::kClockTick);
    // The console's clock has moved on by the whole length of the tone when BUZZER returns.
    EXPECT_EQ(console.elapsed(), 10 * platform::kClockTick);
}

}  // namespace
}  // namespace kalendici::toolkit
