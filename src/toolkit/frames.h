// Framed rectangles, windows with a solid title row, centred text, the error tone.
#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace kalendici::toolkit {

void MYBOX(platform::Console& console, double top, double left, double bottom, double right, std::string_view colours);
void MYWINBOX(platform::Console& console, double top, double left, double bottom, double right,
              std::string_view colours);
void CNTBOX(platform::Console& console, double width, double height, std::string_view colours);
void CNTWINBOX(platform::Console& console, double width, double height, std::string_view colours);
// The text (its first 78 characters) centred on the row, in the current colour.
void SAYCENTER(platform::Console& console, double row, std::string_view text);
// The error tone: 60 Hz for 10 clock ticks.
void BUZZER(platform::Console& console);
void FUNKCIJE();

}  // namespace kalendici::toolkit
