/*
 * Draws a label in the selected colour, then puts end marks over its first and last characters,
 * which should therefore be blanks.
 */
#include "entry/selected_form.h"

#include "toolkit/console_output.h"

namespace kalendici::entry {

namespace {

constexpr std::string_view kSelectedColour = "N/BG";
constexpr std::string_view kSelectedStart = "\x10";
constexpr std::string_view kSelectedEnd = "\x11";

}  // namespace

void draw_selected_form(platform::Console& console, int row, int column, std::string_view label) {
    // A label of nine characters at column 30 ends at 38.
    const int last_column = column + static_cast<int>(label.size()) - 1;
    toolkit::say(console, row, column, label, kSelectedColour);
    toolkit::say(console, row, column, kSelectedStart, kSelectedColour);
    toolkit::say(console, row, last_column, kSelectedEnd, kSelectedColour);
}

}  // namespace kalendici::entry
