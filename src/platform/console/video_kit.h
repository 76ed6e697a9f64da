// The video kit's calls, as our own small layer acting on the screen model. Its answers to the
// start-up checks, ISVGA and MEMSIZE, are vestiges (vestiges.h).
#pragma once

#include "platform/console/console.h"

namespace kalendici::platform {

// FONTRESET (font reset).
// The standard font back; the current mode set again without clearing the screen, which also
// brings the standard palette back.
void FONTRESET(Console& console);
// SWSETVMODE (set video mode).
// Text mode 3: screen cleared, standard font and palette, blinking on. Answers the previous
// mode, which is always 3.
int SWSETVMODE(Console& console, int mode);
// VGAPALETTE (VGA palette register): colour number n shows as (r, g, b), components 0..63;
// false, and nothing changes, where the adapter is no VGA.
bool VGAPALETTE(Console& console, int colour_number, int red, int green, int blue);
// MILLISEC (milliseconds): a pause of that many milliseconds.
void MILLISEC(Console& console, int milliseconds);

}  // namespace kalendici::platform
