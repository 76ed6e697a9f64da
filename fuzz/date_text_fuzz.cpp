// The text-to-date rule on any text: the empty date or a valid date from the year 100 to 2999,
// whose text under the same format reads back as that day and month in the 1900s.
// The first byte chooses the format (bit 0) and, with bit 1, the next two bytes give today for
// two-digit years, as days after 1 January 1900.
// fuzz-sources: src/birthdays/dates.cpp src/platform/base/julian_day.cpp
// fuzz-options: -max_len=64
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "birthdays/dates.h"
#include "platform/base/julian_day.h"

using kalendici::birthdays::CTOD;
using kalendici::birthdays::DateFormat;
using kalendici::birthdays::DTOC;
using kalendici::birthdays::TwoDigitYears;
namespace platform = kalendici::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const DateFormat format = data[0] & 1 ? DateFormat::month_day_year : DateFormat::day_month_year;
    TwoDigitYears years;
    std::size_t at = 1;
    if ((data[0] & 2) != 0 && size >= 3) {
        years.today = platform::julian_day(1900, 1, 1) + (data[1] | data[2] << 8);
        at = 3;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + at, size - at);
    const std::int32_t date = CTOD(text, format, years);
    const std::string shown = DTOC(date, format);
    if (shown.size() != 8) std::abort();
    if (date == 0) {
        if (shown.find_first_not_of(" ./") != std::string::npos) std::abort();
        return 0;
    }
    const platform::CivilDate c = platform::civil_date(date);
    if (c.year < 100 || c.year >= 3000) std::abort();
    if (platform::julian_day(c.year, c.month, c.day) != date) std::abort();
    const int year = 1900 + c.year % 100;
    const bool lost = c.month == 2 && c.day == 29 && !platform::is_leap_year(year);
    if (CTOD(shown, format) != (lost ? 0 : platform::julian_day(year, c.month, c.day))) std::abort();
    return 0;
}
