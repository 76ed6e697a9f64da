// Positioned output through the console: the cursor and the next output go to (row, column),
// fractions truncated toward zero; the text is written in the colour given for this output
// only, or in the current colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace kalendici::toolkit {

// REPLICATE: `count` times the code; a count below 1 gives nothing, a fraction is dropped.
std::string replicate(char code, double count);

void say(platform::Console& console, double row, double column, std::string_view text, std::string_view colours = {});
// CLS: every cell blank in the current colour, the cursor at row 0, column 0.
void clear_screen(platform::Console& console);
void set_cursor_visible(platform::Console& console, bool visible);

// SAVESCREEN / RESTSCREEN: the codes and attributes of a rectangle, both ends included.
struct ScreenImage {
    int top = 0, left = 0, bottom = -1, right = -1;
    std::vector<platform::Cell> cells;
};
ScreenImage save_screen(const platform::Console& console, int top, int left, int bottom, int right);
void restore_screen(platform::Console& console, const ScreenImage& image);

}  // namespace kalendici::toolkit
