/*
 * Finds a birth date's place in the birthday order by table lookup, whatever its year.
 */
#include "birthdays/ordering_key.h"

#include "birthdays/stored_fields.h"

namespace kalendici::birthdays {

int ordering_key(const platform::CivilDate& birth_date) {
    // 1 March gives 301, whose key is 31 + 28 + 1 = 60.
    const int month_day = birth_date.month * 100 + birth_date.day;
    return month_day >= 0 && month_day < static_cast<int>(kKeysOfMonthDays.size())
               ? kKeysOfMonthDays[static_cast<std::size_t>(month_day)]
               : 0;
}

int ordering_key(std::int32_t birth_date) {
    return birth_date == 0 ? 0 : ordering_key(platform::civil_date(birth_date));
}

}  // namespace kalendici::birthdays
