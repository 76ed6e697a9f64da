// What both screen modes do to the screen before they draw and after they end.
#pragma once

#include "platform/console/console.h"

namespace kalendici::toolkit {

// Cleared screen with the cursor hidden, bright backgrounds, the custom glyphs, the palette and
// the backgrounds kept apart at 16 colours.
void enter_screen_mode(platform::Console& console);
// Current colour "W/N", cleared screen with the cursor at the top left, the standard font back
// and text mode 3 set again.
void leave_screen_mode(platform::Console& console);

}  // namespace kalendici::toolkit
