#include "platform/window/x11_watch.h"

// Windows' own video driver tells a window's end as its close: there is nothing to watch.
namespace kalendici::platform {

void take_x11_errors() {}

void X11Watch::watch(SDL_Window*) {}

bool X11Watch::is_window_destroyed(const SDL_Event&) const { return false; }

bool X11Watch::errors_came() const { return false; }

void X11Watch::sync() const {}

// Windows gives every window its full-screen state itself.
bool X11Watch::full_screen_possible() const { return true; }

}  // namespace kalendici::platform
