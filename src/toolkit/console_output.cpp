/*
 * Writes text and character cells to the console's screen model at given positions. A colour
 * string is resolved to one attribute for each output, so naming a colour here leaves the current
 * colour as it was. A saved rectangle is a flat list of cells, row by row, and restoring walks the
 * corners in the same order to find each cell again.
 */
#include "toolkit/console_output.h"

#include "toolkit/colour.h"

namespace kalendici::toolkit {

std::string replicate(char code, double count) {
    // The test comes before the cast because a double of -1 or less has no defined conversion to
    // an unsigned size; 3.7 gives three codes.
    return count < 1 ? std::string() : std::string(static_cast<std::size_t>(count), code);
}

void say(platform::Console& console, double row, double column, std::string_view text, std::string_view colours) {
    // A position with a fraction is truncated toward zero.
    console.screen().write(static_cast<int>(row), static_cast<int>(column), text,
                           output_colour(console, colours).attribute());
}

void clear_screen(platform::Console& console) {
    platform::ScreenModel& screen = console.screen();
    screen.fill(screen.current_colour().attribute());
    screen.move_cursor(0, 0);
}

void set_cursor_visible(platform::Console& console, bool visible) { console.screen().set_cursor_visible(visible); }

ScreenImage save_screen(const platform::Console& console, int top, int left, int bottom, int right) {
    ScreenImage image{top, left, bottom, right, {}};
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) image.cells.push_back(console.screen().cell(row, column));
    return image;
}

void restore_screen(platform::Console& console, const ScreenImage& image) {
    // An image with the default corners has bottom and right at -1, so no cell is looked up.
    std::size_t index = 0;
    for (int row = image.top; row <= image.bottom; ++row)
        for (int column = image.left; column <= image.right; ++column, ++index)
            console.screen().put(row, column, image.cells[index].code, image.cells[index].attribute);
}

}  // namespace kalendici::toolkit
