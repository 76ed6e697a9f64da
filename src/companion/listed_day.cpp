/*
 * Works out the day to list: the local clock's without --date, otherwise the given date, taken
 * through its day number to get the civil date and the weekday.
 */
#include "companion/listed_day.h"

#include <cstdint>
#include <optional>
#include <string>

#include "birthdays/dates.h"
#include "companion/command_line.h"
#include "platform/base/julian_day.h"
#include "platform/base/messages.h"

namespace kalendici::companion {

platform::LocalTime listed_day(const Invocation& invocation) {
    const std::optional<std::string> given = invocation.value_of(kDateOption.name);
    if (!given) return platform::current_local_time();
    const std::int32_t date = birthdays::date_of_iso_text(*given);
    // 0 means that the text is no date, so it must stop here before civil_date takes it for a day
    // number.
    if (date == 0) throw UsageError(platform::message(platform::Message::usage_invalid_date, {"--date", *given}));
    const platform::CivilDate civil = platform::civil_date(date);
    platform::LocalTime day;
    day.year = civil.year;
    day.month = civil.month;
    day.day = civil.day;
    day.weekday = platform::weekday(date);
    return day;
}

}  // namespace kalendici::companion
