// How long a backend's device wait (poll, an event wait) may last to end by a deadline.
#pragma once

#include <optional>

#include "platform/console/console.h"

namespace kalendici::platform {

// Milliseconds to wait for `until`, rounded up so that a wait never ends early, and at most a
// minute; -1 for ever.
int wait_timeout_ms(std::optional<Console::Clock::time_point> until);

}  // namespace kalendici::platform
