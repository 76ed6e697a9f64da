// The program's icon: the reminder's panel in miniature, its red title bar over a box of two
// birthdays, drawn with the screen's own frame glyphs, colours and palette.
#pragma once

#include "platform/console/console.h"

namespace kalendici::reminder {

// The icon takes these cells at the top left of the screen: 16 x 9 cells of 9 x 16 pixels make a
// square of 144 pixels.
inline constexpr int kIconColumns = 16;
inline constexpr int kIconRows = 9;

// Sets up the screen as the reminder does and draws the icon in its cells.
void draw_icon(platform::Console& console);

}  // namespace kalendici::reminder
