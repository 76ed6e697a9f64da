// The local calendar date and time of day, from the system clock.
#pragma once

#include "platform/base/local_time.h"

namespace kalendici::platform {

LocalTime current_local_time();

}  // namespace kalendici::platform
