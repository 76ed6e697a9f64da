// Date texts under the two date formats the program uses, and the rules that turn a text into
// a date and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/julian_day.h"

namespace kalendici::birthdays {

enum class DateFormat {
    month_day_year,  // "mm/dd/yy", in force when the program starts
    day_month_year,  // "dd.mm.yy", set by both screen modes
};

// How a year below 100 that the text gives is read.
struct TwoDigitYears {
    // 0: the year plus 1900. Otherwise today, as a Julian day: a birth date is never in the
    // future, so the year goes into the latest hundred years that put the date on or before
    // today (on 24 December 2026 "25.12.26" is 1926, from 25 December on 2026; "10" is 2010,
    // "27" 1927). A text without a year still gives 1900.
    std::int32_t today = 0;
};

// DTOC (date to characters): "31.05.69" / "05/31/69"; the empty date gives "  .  .  " / "  /  /  ".
std::string DTOC(std::int32_t date, DateFormat format);
// CTOD (characters to date).
// Up to three runs of digits; the empty date (0) unless they make a valid date
// with a year from 100 to 2999.
std::int32_t CTOD(std::string_view text, DateFormat format, TwoDigitYears years = {});

// The day on which someone born on that day and month has the birthday in `year`: in a year
// without 29 February, someone born on 29 February has it on 28 February.
platform::CivilDate birthday_in(int year, int month, int day);

// A date as "YYYY-MM-DD" (ISO 8601), the form scripts and other programs exchange, and as
// "YYYYMMDD", the basic form of calendars and address books.
std::string iso_date_text(const platform::CivilDate& date);
std::string basic_date_text(const platform::CivilDate& date);
// The date that "YYYY-MM-DD" names, exactly so (four, two and two digits), from the year 1 to
// 9999; the empty date (0) for any other text or a day that does not exist.
std::int32_t date_of_iso_text(std::string_view text);

}  // namespace kalendici::birthdays
