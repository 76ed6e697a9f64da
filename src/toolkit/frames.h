// Framed rectangles, windows with a solid title row, centred text, the error tone.
#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace kalendici::toolkit {

// MYBOX (my box): a frame of the program's own edge glyphs around the area.
void MYBOX(platform::Console& console, double top, double left, double bottom, double right, std::string_view colours);
// MYWINBOX (my window box): the area cleared in the colours and framed as MYBOX frames it.
void MYWINBOX(platform::Console& console, double top, double left, double bottom, double right,
              std::string_view colours);
// CNTBOX (centred box): MYBOX of that width and height in the middle of the screen.
void CNTBOX(platform::Console& console, double width, double height, std::string_view colours);
// CNTWINBOX (centred window box): MYWINBOX of that width and height in the middle of the screen.
void CNTWINBOX(platform::Console& console, double width, double height, std::string_view colours);
// SAYCENTER (say centred).
// The text (its first 78 characters) centred on the row, in the current colour.
void SAYCENTER(platform::Console& console, double row, std::string_view text);
// BUZZER (the buzzer): the error tone, 60 Hz for 10 clock ticks.
void BUZZER(platform::Console& console);

}  // namespace kalendici::toolkit
