// The console the standard streams call for: the terminal backend when standard input and
// output are a terminal, else the snapshot backend.
#pragma once

#include <memory>

#include "app/runtime_options.h"
#include "platform/console/console.h"

namespace kalendici::app {

std::unique_ptr<platform::Console> open_console(const RuntimeOptions& options);
// True when both standard input and output are a terminal: the screens can take keys there.
bool streams_are_terminal();

}  // namespace kalendici::app
