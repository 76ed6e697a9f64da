/*
 * Uses the reentrant POSIX calls, which fill the caller's own tm instead of one shared static
 * buffer.
 */
#include "platform/base/calendar_time.h"

namespace kalendici::platform {

std::tm local_calendar_time(std::time_t moment) {
    std::tm parts{};
    localtime_r(&moment, &parts);
    return parts;
}

std::tm universal_calendar_time(std::time_t moment) {
    std::tm parts{};
    gmtime_r(&moment, &parts);
    return parts;
}

}  // namespace kalendici::platform
