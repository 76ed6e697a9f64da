/*
 * Converts between calendar dates and day numbers with integer arithmetic alone, without tables of
 * years or loops. Both directions count years from March and split the days into 400-year eras, so
 * each undoes the other for valid dates.
 */
#include "platform/base/julian_day.h"

namespace kalendici::platform {

namespace {

// Day counts from 1 March of year 0 (proleptic Gregorian), in 400-year eras of 146097 days:
// the leap day falls at the end of each counted year, so the month lengths repeat from March.
constexpr std::int32_t kJulianDayOfEraStart = 1721120;  // 1 March of year 0
constexpr std::int32_t kDaysPerEra = 146097;

}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the index below within the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : kLengths[month - 1];
}

std::int32_t julian_day(int year, int month, int day) {
    const int y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so negative years are shifted first: -1 gives era -1, year
    // 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(y - era * 400);  // 0..399
    const auto month_from_march = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);
    // The fraction gives the days before the month: April (1) 31, May (2) 61.
    const unsigned day_of_year = (153 * month_from_march + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;  // 0..146096
    return era * kDaysPerEra + static_cast<std::int32_t>(day_of_era) + kJulianDayOfEraStart;
}

CivilDate civil_date(std::int32_t julian) {
    const std::int32_t z = julian - kJulianDayOfEraStart;
    const std::int32_t era = (z >= 0 ? z : z - (kDaysPerEra - 1)) / kDaysPerEra;
    const auto day_of_era = static_cast<unsigned>(z - era * kDaysPerEra);  // 0..146096
    // Takes the leap days out before dividing by 365; without the last term, day 146096 would give
    // year 400 instead of 399.
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned month_from_march = (5 * day_of_year + 2) / 153;  // 0..11
    const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    const int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    const int year = static_cast<int>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int weekday(std::int32_t julian) {
    // Julian day 0 was a Monday.
    const std::int32_t from_sunday = (julian + 1) % 7;
    // The remainder is negative below day -1: -2 gives -1, then 6, Saturday.
    return static_cast<int>(from_sunday < 0 ? from_sunday + 7 : from_sunday);
}

}  // namespace kalendici::platform
