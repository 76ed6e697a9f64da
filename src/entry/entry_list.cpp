#include "entry/entry_list.h"

#include <string>

#include "birthdays/dates.h"

namespace kalendici::entry {

namespace {

constexpr std::uint8_t kHeadingSeparator = 0xC4;
constexpr std::string_view kListColours = "N/W,N/RG";
// The entry mode shows and reads dates as "dd.mm.yy".
constexpr birthdays::DateFormat kDateFormat = birthdays::DateFormat::day_month_year;

}  // namespace

void set_up_list(Browse& TB, birthdays::BirthdayTable& table) {
    TB.ADDCOLUMN("Ime", [&table] { return std::string(table.name()); });
    TB.ADDCOLUMN("Datum", [&table] { return birthdays::DTOC(table.birth_date(), kDateFormat); });
    TB.HEADSEP(kHeadingSeparator);
    TB.FREEZE(1);
    TB.REFRESHALL();
    TB.COLORSPEC(kListColours);
}

}  // namespace kalendici::entry
