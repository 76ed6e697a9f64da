/*
 * Passes the video calls on to the console's screen model and the pause to the console itself.
 */
#include "platform/console/video_kit.h"

#include <algorithm>

namespace kalendici::platform {

namespace {

std::uint8_t component(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 63)); }

}  // namespace

void FONTRESET(Console& console) { console.screen().reset_font(); }

int SWSETVMODE(Console& console, int mode) {
    // Any other mode is ignored, yet the answer is still 3.
    if (mode == 3) console.screen().set_text_mode();
    return 3;
}

bool VGAPALETTE(Console& console, int colour_number, int red, int green, int blue) {
    if (!vestiges::ISVGA(console) || colour_number < 0 || colour_number > 15) return false;
    // Components are clamped rather than refused: 70 becomes 63 and -5 becomes 0.
    console.screen().set_palette_entry(colour_number, {component(red), component(green), component(blue)});
    return true;
}

void MILLISEC(Console& console, int milliseconds) { console.pause_ms(milliseconds); }

}  // namespace kalendici::platform
