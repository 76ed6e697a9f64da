/*
 * Splits the current system time into local calendar fields, adjusting tm's years since 1900 and
 * months from 0.
 */
#include "platform/base/local_clock.h"

#include "platform/base/calendar_time.h"

namespace kalendici::platform {

LocalTime current_local_time() {
    const std::tm parts = local_calendar_time(std::time(nullptr));
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace kalendici::platform
