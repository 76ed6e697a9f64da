// The system's conversions of a moment to the calendar and time of day, local or universal,
// the calls in which POSIX (localtime_r, gmtime_r) and Windows (localtime_s, gmtime_s) differ.
#pragma once

#include <ctime>

namespace kalendici::platform {

std::tm local_calendar_time(std::time_t moment);
std::tm universal_calendar_time(std::time_t moment);

}  // namespace kalendici::platform
