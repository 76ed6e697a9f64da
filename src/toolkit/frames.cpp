/*
 * Draws framed rectangles as lines of text, centres a text on its row and sounds the error tone.
 * All four box functions end in one drawing routine; the centred ones first turn a width and
 * height into corners. That routine writes the top line, the bottom line and then the rows
 * between, each at full width, so what was inside the area is overwritten with blanks.
 */
#include "toolkit/frames.h"

#include <cmath>
#include <string>

#include "toolkit/console_output.h"

namespace kalendici::toolkit {

namespace {

// Frame codes: the lines run along the cell edges of the area the frame encloses.
constexpr char kTopLeft = '\xC2';
constexpr char kTop = '\xC4';
constexpr char kTopRight = '\xC5';
constexpr char kLeft = '\xCF';
constexpr char kRight = '\xCA';
constexpr char kBottomLeft = '\xCE';
constexpr char kBottom = '\xCD';
constexpr char kBottomRight = '\xCB';
// Fills the whole top line, corners included, in place of the three top codes.
constexpr char kTitleRow = '\xDB';

void draw_frame(platform::Console& console, double top, double left, double bottom, double right,
                std::string_view colours, bool title_row) {
    // The right edge is the frame's last column, not the one after it: left 10 and right 20 leave
    // nine inner cells, and with the two edges eleven columns.
    const double inner = right - left - 1;
    if (title_row)
        say(console, top, left, replicate(kTitleRow, right - left + 1), colours);
    else
        say(console, top, left, kTopLeft + replicate(kTop, inner) + kTopRight, colours);
    say(console, bottom, left, kBottomLeft + replicate(kBottom, inner) + kBottomRight, colours);
    // Fractional corners step in whole rows and still meet the edges: top 7.5 and bottom 16.5 give
    // 8.5 to 15.5, drawn on rows 8 to 15 between lines on 7 and 16.
    for (double row = top + 1; row <= bottom - 1; ++row)
        say(console, row, left, kLeft + replicate(' ', inner) + kRight, colours);
}

// The centred corners keep their exact quotients; each cursor placement truncates them.
void draw_centred(platform::Console& console, double width, double height, std::string_view colours, bool title_row) {
    // 24 and 79 are the last row and column, not the counts. A width of 40 gives left 19.5 and
    // right 59.5, so the frame covers columns 19 to 59, one more than the width.
    const double top = (24 - height) / 2;
    const double left = (79 - width) / 2;
    draw_frame(console, top, left, top + height, left + width, colours, title_row);
}

}  // namespace

void MYBOX(platform::Console& console, double top, double left, double bottom, double right, std::string_view colours) {
    draw_frame(console, top, left, bottom, right, colours, false);
}

void MYWINBOX(platform::Console& console, double top, double left, double bottom, double right,
              std::string_view colours) {
    draw_frame(console, top, left, bottom, right, colours, true);
}

void CNTBOX(platform::Console& console, double width, double height, std::string_view colours) {
    draw_centred(console, width, height, colours, false);
}

void CNTWINBOX(platform::Console& console, double width, double height, std::string_view colours) {
    draw_centred(console, width, height, colours, true);
}

void SAYCENTER(platform::Console& console, double row, std::string_view text) {
    const std::string_view shown = text.substr(0, 78);
    // The cut to 78 characters keeps the column at 1 or more; five characters start at (80 - 5) /
    // 2 = 37.
    const int column = (80 - static_cast<int>(shown.size())) / 2;
    say(console, row, column, shown);
}

void BUZZER(platform::Console& console) { console.tone(60, 10); }

}  // namespace kalendici::toolkit
