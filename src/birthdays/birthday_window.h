// The reminder's window on the real calendar: today and the days after it, and the people
// whose next birthday falls on one of them, found in one pass over the stored birth dates.
#pragma once

#include <cstdint>
#include <vector>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"

namespace kalendici::birthdays {

// The people born on one day and month whose birthday falls in the window.
struct WindowDay {
    int month = 0;  // the birth day and month
    int day = 0;
    int key = 0;                         // their ordering key
    platform::CivilDate date;            // the day the birthday falls on: today, or in the days after
    int days_after_today = 0;            // 0 for today
    std::vector<std::uint32_t> records;  // their record numbers (1-based), ascending
};

// The days of the window of `whole_days` days from `today` (today and the whole_days - 1 days
// after it; today at least) that someone has a birthday on, ordered by their key: so that
// reading their records one day after the other meets them in the birthday order. Today's
// birthdays are on the days of days_after_today 0.
// The next birthday of someone born on 29 February falls on 28 February in a year without
// 29 February. Records marked deleted and empty or invalid birth dates are left out.
std::vector<WindowDay> birthdays_in_window(const BirthdayTable& table, const platform::CivilDate& today,
                                           int whole_days);

}  // namespace kalendici::birthdays
