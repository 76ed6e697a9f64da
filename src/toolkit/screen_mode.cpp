/*
 * Gives the screen the program's look before drawing and takes it back afterwards, each as a fixed
 * sequence of console calls.
 */
#include "toolkit/screen_mode.h"

#include "platform/console/vestiges.h"
#include "platform/console/video_kit.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/frames.h"
#include "toolkit/glyphs.h"

namespace kalendici::toolkit {

namespace {

constexpr int kTextMode = 3;

}  // namespace

void enter_screen_mode(platform::Console& console) {
    clear_screen(console);
    set_cursor_visible(console, false);
    SETBLINK(console, false);
    platform::vestiges::FUNKCIJE();
    AUXFONT(console);
    PALETA(console);
    keep_backgrounds_apart(console);
}

void leave_screen_mode(platform::Console& console) {
    // The colour is set before clearing, because clearing fills the cells with whatever colour is
    // current.
    set_colour(console, "W/N");
    clear_screen(console);
    platform::FONTRESET(console);
    platform::SWSETVMODE(console, kTextMode);
}

}  // namespace kalendici::toolkit
