// The console of kalendic-gui: the desktop window, drawn with the standard font.
#pragma once

#include <memory>

#include "app/runtime_options.h"
#include "platform/console/console.h"

namespace kalendici::app {

// Throws when there is no standard font to draw with or no display to show the window on.
std::unique_ptr<platform::Console> open_window_console(const RuntimeOptions& options);

}  // namespace kalendici::app
