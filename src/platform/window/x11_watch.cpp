#include "platform/window/x11_watch.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

#include <atomic>

namespace kalendici::platform {

namespace {

// The Xlib functions the watch calls, from the Xlib that SDL's X11 driver runs on (linked to
// SDL or opened by it at run time). The program brings no Xlib of its own: a second copy would
// have an error handler of its own that the connection never calls.
struct Xlib {
    decltype(&XSetErrorHandler) set_error_handler = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XGetWindowProperty) get_window_property = nullptr;
    decltype(&XFree) free = nullptr;
};

const Xlib& loaded_xlib() {
    // Loaded once and kept: it is the one SDL's driver finds loaded already, linked or not.
    static const Xlib xlib = [] {
        Xlib found;
        void* library = dlopen("libX11.so.6", RTLD_LAZY);
        if (library == nullptr) return found;
        found.set_error_handler = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
        found.sync = reinterpret_cast<decltype(&XSync)>(dlsym(library, "XSync"));
        found.intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(library, "XInternAtom"));
        found.get_window_property =
            reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(library, "XGetWindowProperty"));
        found.free = reinterpret_cast<decltype(&XFree)>(dlsym(library, "XFree"));
        return found;
    }();
    return xlib;
}

// Set by the error handler, which Xlib calls in whichever thread read the error.
std::atomic<bool> error_came{false};

int take_error(Display*, XErrorEvent*) {
    error_came = true;
    return 0;
}

}  // namespace

void take_x11_errors() {
    if (const Xlib& xlib = loaded_xlib(); xlib.set_error_handler != nullptr) xlib.set_error_handler(take_error);
}

void X11Watch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    if (loaded_xlib().sync == nullptr) return;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    // Errors before the window was there belong to SDL's setting up, which went on after them.
    error_came = false;
    // The X events come as SDL events too, among them the one that says the window is gone.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11Watch::is_window_destroyed(const SDL_Event& event) const {
    if (display_ == nullptr || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x_event = event.syswm.msg->msg.x11.event;
    return x_event.type == DestroyNotify && x_event.xdestroywindow.window == window_;
}

bool X11Watch::errors_came() const { return display_ != nullptr && error_came; }

void X11Watch::sync() const {
    if (display_ != nullptr) loaded_xlib().sync(static_cast<Display*>(display_), False);
}

bool X11Watch::full_screen_possible() const {
    const Xlib& xlib = loaded_xlib();
    if (display_ == nullptr || xlib.intern_atom == nullptr || xlib.get_window_property == nullptr ||
        xlib.free == nullptr)
        return true;
    auto* const display = static_cast<Display*>(display_);
    const Atom check = xlib.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    const int status = xlib.get_window_property(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                                &type, &format, &items, &left, &value);
    const bool announced = status == Success && type == XA_WINDOW && items == 1;
    if (value != nullptr) xlib.free(value);
    return announced;
}

}  // namespace kalendici::platform
