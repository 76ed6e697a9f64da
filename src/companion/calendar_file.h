// An iCalendar file (RFC 5545) of birthdays: all-day events that take no time in the day, one a
// person and year with the age in the title, or one a person that recurs every year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "companion/content_lines.h"
#include "platform/base/julian_day.h"

namespace kalendici::companion {

struct CalendarChoice {
    // The years of the events; ignored for recurring events.
    int first_year = 0;
    int last_year = 0;
    // One event a person from the date of birth, every year.
    bool recurring = false;
    // A display alarm at 09:00 of the day that many days before the birthday (0: on the day).
    std::optional<int> alarm_days;
    // DTSTAMP, "YYYYMMDDTHHMMSSZ": the one value that follows the clock.
    std::string stamp;
};

// The time of the clock as DTSTAMP writes it, in UTC.
std::string calendar_stamp_now();

class CalendarFile {
public:
    // Writes the calendar's own lines.
    CalendarFile(ContentLines& lines, CalendarChoice choice);
    // The events of a person with a name (UTF-8) and a valid date of birth: none for a year
    // before the birth.
    void add_person(std::string_view name, const platform::CivilDate& birth);
    // Writes the calendar's end.
    void finish();

private:
    void add_event(std::string_view year, const platform::CivilDate& day, std::string_view summary_end,
                   std::string_view rule);

    ContentLines& lines_;
    CalendarChoice choice_;
    // The lines every event has alike, made once.
    std::string stamp_line_;
    std::string alarm_start_;
    std::string alarm_end_;
    std::string description_start_;
    // The person whose events are being written: what their events have alike.
    std::string uid_start_;
    std::string summary_name_;
    std::string description_;
};

}  // namespace kalendici::companion
