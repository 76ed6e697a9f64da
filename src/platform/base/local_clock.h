// The local calendar date and time of day, from the system clock.
#pragma once

#include "platform/base/local_time.h"

namespace kalendici::platform {

LocalTime current_local_time();

// A source of the local time, for code that is told the time rather than reading the system
// clock itself (so that a test can fix the date); the program's clock is current_local_time.
using LocalClock = LocalTime (*)();

}  // namespace kalendici::platform
