// Dates as Julian day numbers (1 January 2000 is 2451545); 0 is the empty date.
#pragma once

#include <cstdint>

namespace kalendici::platform {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

bool is_leap_year(int year);
int days_in_month(int year, int month);
// The Julian day number of a proleptic Gregorian date; the date must be valid.
std::int32_t julian_day(int year, int month, int day);
// The calendar date of a Julian day number (any number: the empty date 0 is a day in 4714 BC).
CivilDate civil_date(std::int32_t julian);
// The day of the week of a Julian day number: 0 for Sunday .. 6 for Saturday, as LocalTime counts.
int weekday(std::int32_t julian);

}  // namespace kalendici::platform
