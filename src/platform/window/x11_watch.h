// The window's X11 connection, where another client can destroy the window (xdotool
// windowclose, a broken window manager). SDL does not report that as a close, and at the first
// request that names the lost window Xlib's own error handler writes "X Error of failed
// request" and ends the process. The watch tells the loss from the server's own event
// and takes every X error itself, so that the program ends as when the window is closed. On
// other video drivers it does nothing.
#pragma once

#include <SDL.h>

namespace kalendici::platform {

// From now on X errors come to the watch, not to Xlib's handler, which writes them out and ends
// the process; called before SDL opens the display. SDL then keeps this handler as the one its
// own passes errors on to, and puts it back when it closes its connections, where the last
// requests on a lost window fail too. Does nothing where Xlib cannot be loaded.
void take_x11_errors();

class X11Watch {
public:
    // Starts watching `window` when it is an X11 window.
    void watch(SDL_Window* window);
    // The event says that the window is gone: the server destroyed it.
    bool is_window_destroyed(const SDL_Event& event) const;
    // An X error came since the watch began: a request named what the server no longer has.
    bool errors_came() const;
    // Waits until the server has handled everything sent so far; its events are then in SDL's
    // queue after the next SDL_PumpEvents, and its errors taken.
    void sync() const;
    // False when the window is an X11 one on a display without a window manager that says so
    // (_NET_SUPPORTING_WM_CHECK): full screen is a state that only a window manager gives, and
    // SDL, asked for it there, takes the window for the screen's size while it stays as it was.
    bool full_screen_possible() const;

private:
    void* display_ = nullptr;  // the X11 Display of the window, null when it is none
    unsigned long window_ = 0;
};

}  // namespace kalendici::platform
