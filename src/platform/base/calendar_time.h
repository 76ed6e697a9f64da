// The system's conversion of a moment to the local calendar and time of day, the one call in
// which POSIX (localtime_r) and Windows (localtime_s) differ.
#pragma once

#include <ctime>

namespace kalendici::platform {

std::tm local_calendar_time(std::time_t moment);

}  // namespace kalendici::platform
