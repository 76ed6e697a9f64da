// The local calendar date and time of day, as the clock gives it.
#pragma once

namespace kalendici::platform {

struct LocalTime {
    int year = 2000;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 6;  // 0 = Sunday .. 6 = Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

}  // namespace kalendici::platform
