// The birthday order's key: people are ordered by the day and month they were born on, as a day
// of the year 1900.
#pragma once

#include <cstdint>

#include "platform/base/julian_day.h"

namespace kalendici::birthdays {

// The ordering key of a birth date: its day and month in the year 1900 as 1 .. 366 (the day of
// that year), 0 for an empty date and for 29 February, which 1900 does not have.
int ordering_key(std::int32_t birth_date);
int ordering_key(const platform::CivilDate& birth_date);
inline constexpr int kOrderingKeyValues = 367;

}  // namespace kalendici::birthdays
