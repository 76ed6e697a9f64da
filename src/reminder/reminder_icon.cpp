#include "reminder/reminder_icon.h"

#include "reminder/reminder_layout.h"
#include "toolkit/console_output.h"
#include "toolkit/runs.h"
#include "toolkit/screen_mode.h"

namespace kalendici::reminder {

namespace {

using toolkit::Run;

// The panel's rows in 16 columns: the margin in column 0, the boxes' left edge in column 1,
// their inside in columns 2 to 13, their right edge in column 14, the margin in column 15; the
// runs and colours of the reminder's title box and list box, in their drawing order.
constexpr Run kMargins[] = {{0, ' ', 15, "N/W"}, {15, ' ', 1, "W+/W"}};
// clang-format off
constexpr Run kTitleTop[] = {{2, '\xCD', 12, "N/W"}, {1, '\xD6', 1, "N/W"}, {14, '\xD9', 1, "N/W"}};
constexpr Run kTitleBar[] = {{2, ' ', 12, "W+/R"}, {1, '\xCA', 1, "N/W"}, {14, '\xCF', 1, "W+/W"}};
constexpr Run kTitleBottom[] = {{2, '\xC4', 12, "W+/W"}, {1, '\xD8', 1, "N/W"}, {14, '\xD7', 1, "W+/W"}};
constexpr Run kBoxTop[] = {{1, '\xCA', 1, "N/W"}, {2, '\xC4', 12, "N/W"}, {14, '\xCF', 1, "W+/W"}};
constexpr Run kListRow[] = {{1, '\xCA', 1, "N/W"}, {2, ' ', 12, "N/W"}, {14, '\xCF', 1, "W+/W"}};
constexpr Run kListEnd[] = {{1, '\xCA', 1, "N/W"}, {2, '\xCD', 12, "W+/W"}, {14, '\xCF', 1, "W+/W"}};
// clang-format on

struct IconRow {
    int row;
    std::span<const Run> shape;
};
constexpr IconRow kShapes[] = {
    {0, kTitleTop}, {1, kTitleBar}, {2, kTitleBottom}, {4, kBoxTop}, {5, kListRow}, {6, kListRow}, {7, kListEnd},
};

struct IconText {
    int row;
    int column;
    std::string_view text;
    std::string_view colour;
};
// The title as the bar holds it in twelve columns, and two rows of today's list.
constexpr IconText kTexts[] = {
    {1, 3, "Kalendici", layout::kTitleColour},
    {5, 3, "Ana (46)", layout::kTextColour},
    {6, 3, "Ivo (30)", layout::kTextColour},
};

}  // namespace

void draw_icon(platform::Console& console) {
    toolkit::enter_screen_mode(console);
    for (int row = 0; row < kIconRows; ++row) toolkit::draw_runs(console, row, kMargins);
    for (const IconRow& line : kShapes) toolkit::draw_runs(console, line.row, line.shape);
    for (const IconText& text : kTexts) toolkit::say(console, text.row, text.column, text.text, text.colour);
}

}  // namespace kalendici::reminder
