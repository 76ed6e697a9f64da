/*
 * Converts between calendar dates and day numbers by integer division, counting years from March
 * so that the leap day falls last.
 */
#include "platform/julian_day.h"

namespace kalendici::platform {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : kLengths[month - 1];
}

// Fliegel and Van Flandern's conversions, in whole-number arithmetic.
std::int32_t julian_day(int year, int month, int day) {
    // January and February belong to the year before: January 2000 gives a = 1, y = 6799, m = 10.
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

CivilDate civil_date(std::int32_t julian) {
    const int a = julian + 32044;
    // Splits off centuries, years, then months from March: 2451545 gives b = 67, d = 99, m = 10,
    // which is 1 January 2000.
    const int b = (4 * a + 3) / 146097;
    const int c = a - 146097 * b / 4;
    const int d = (4 * c + 3) / 1461;
    const int e = c - 1461 * d / 4;
    const int m = (5 * e + 2) / 153;
    return {100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

}  // namespace kalendici::platform
