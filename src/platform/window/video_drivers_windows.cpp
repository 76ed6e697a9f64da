#include "platform/window/window_console.h"

namespace kalendici::platform {

// Windows always has its desktop: SDL's own driver for it, never one that shows nothing.
std::string desktop_video_drivers() { return "windows"; }

}  // namespace kalendici::platform
