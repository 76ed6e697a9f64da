// The video kit's calls, as our own small layer acting on the screen model. ISVGA and MEMSIZE
// answer what the console was set to (VGA and 640 KB wherever the program runs).
#pragma once

#include "platform/console/console.h"

namespace kalendici::platform {

// ISVGA (is VGA): whether the display adapter is a VGA.
bool ISVGA(Console& console);
// MEMSIZE (memory size).
// Base memory in kilobytes; `extended` would ask for extended memory, which is never asked.
int MEMSIZE(Console& console, bool extended);
// FONTRESET (font reset).
// The standard font back; the current mode set again without clearing the screen, which also
// brings the standard palette back.
void FONTRESET(Console& console);
// SWSETVMODE (set video mode).
// Text mode 3: screen cleared, standard font and palette, blinking on. Answers the previous
// mode, which is always 3.
int SWSETVMODE(Console& console, int mode);
// VGAPALETTE (VGA palette register): colour number n shows as (r, g, b), components 0..63.
bool VGAPALETTE(Console& console, int colour_number, int red, int green, int blue);
// MILLISEC (milliseconds): a pause of that many milliseconds.
void MILLISEC(Console& console, int milliseconds);

}  // namespace kalendici::platform
