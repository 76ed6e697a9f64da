#include "entry/entry_list.h"

#include <string>

#include "birthdays/dates.h"
#include "platform/console/vestiges.h"

namespace kalendici::entry {

namespace {

constexpr std::uint8_t kHeadingSeparator = 0xC4;
constexpr std::string_view kListColours = "N/W,N/RG";
// The entry mode shows and reads dates as "dd.mm.yy".
constexpr birthdays::DateFormat kDateFormat = birthdays::DateFormat::day_month_year;

}  // namespace

void set_up_list(Browse& TB, const birthdays::BirthdayOrder& order) {
    // The name in the whole width a name may take.
    TB.ADDCOLUMN("Ime", [&order] {
        std::string name = order.current().name;
        name.resize(birthdays::kNameWidth, ' ');
        return name;
    });
    TB.ADDCOLUMN("Datum", [&order] { return birthdays::DTOC(order.current().birth_date, kDateFormat); });
    TB.HEADSEP(kHeadingSeparator);
    platform::vestiges::FREEZE(TB, 1);
    TB.REFRESHALL();
    TB.COLORSPEC(kListColours);
}

}  // namespace kalendici::entry
