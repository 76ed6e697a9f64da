// The list of the entry screen: where it stands and how its browse is set up.
#pragma once

#include "birthdays/birthday_order.h"
#include "entry/browse.h"

namespace kalendici::entry {

// Rows 5 to 18, columns 17 to 64: the headings, the separator and 12 data rows.
inline constexpr int kListTop = 5;
inline constexpr int kListLeft = 17;
inline constexpr int kListBottom = 18;
inline constexpr int kListRight = 64;

// Configures a browse made for the list region over `order`, in the order UNOS does it: the
// columns "Ime" and "Datum", the heading separator, one frozen column, REFRESHALL, the colours.
void set_up_list(Browse& TB, const birthdays::BirthdayOrder& order);

}  // namespace kalendici::entry
