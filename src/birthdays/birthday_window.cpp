#include "birthdays/birthday_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace kalendici::birthdays {

namespace {

using platform::CivilDate;

// The day on which someone born on that day and month has the birthday in `year`.
CivilDate birthday_in(int year, int month, int day) {
    if (month == 2 && day == 29 && !platform::is_leap_year(year)) return {year, 2, 28};
    return {year, month, day};
}

std::int32_t julian(const CivilDate& date) { return platform::julian_day(date.year, date.month, date.day); }

// The window's days by stored month and day: the low halves of the four digits "MMDD" make a
// 16-bit number (any four bytes make one), and the entry there is the place of that day in the
// window's list, or kOutside.
constexpr std::uint8_t kOutside = 0xFF;
using WindowPlaces = std::array<std::uint8_t, 1 << 16>;

// The low halves of the four bytes "MMDD" (the first in the lowest byte) in one number: the
// month's where the bytes had them, the day's moved into the gaps between them.
std::uint32_t month_day_index(std::uint32_t four_bytes) {
    const std::uint32_t halves = four_bytes & 0x0F0F0F0F;
    return (halves | (halves >> 12)) & 0xFFFF;
}

std::uint32_t month_day_index(int month, int day) {
    const std::uint32_t digits = static_cast<std::uint32_t>(month / 10) | static_cast<std::uint32_t>(month % 10) << 8 |
                                 static_cast<std::uint32_t>(day / 10) << 16 |
                                 static_cast<std::uint32_t>(day % 10) << 24;
    return month_day_index(digits + 0x30303030);
}

// Whether the eight stored bytes are a valid date "YYYYMMDD" whose month and day the window
// table already found to be a day of a leap year.
bool valid_stored_date(const char* stored) {
    std::uint64_t word = 0;
    std::memcpy(&word, stored, sizeof word);
    if (!all_eight_digits(word)) return false;
    const int year = (stored[0] - '0') * 1000 + (stored[1] - '0') * 100 + (stored[2] - '0') * 10 + (stored[3] - '0');
    if (year == 0) return false;
    return stored[4] != '0' || stored[5] != '2' || stored[6] != '2' || stored[7] != '9' || platform::is_leap_year(year);
}

}  // namespace

std::vector<WindowDay> birthdays_in_window(const BirthdayTable& table, const CivilDate& today, int whole_days) {
    // Every day and month of a leap year whose next birthday lies in the window.
    constexpr int kLeapYear = 2000;
    const std::int32_t today_number = julian(today);
    // Day numbers from the first of each month of this year and the next.
    std::array<std::array<std::int32_t, 13>, 2> first_of_month{};
    for (std::size_t ahead = 0; ahead < 2; ++ahead)
        for (int month = 1; month <= 12; ++month)
            first_of_month[ahead][static_cast<std::size_t>(month)] =
                platform::julian_day(today.year + static_cast<int>(ahead), month, 1);
    const auto day_number = [&](const CivilDate& date) {
        return first_of_month[static_cast<std::size_t>(date.year - today.year)][static_cast<std::size_t>(date.month)] +
               date.day - 1;
    };
    std::vector<WindowDay> days;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= platform::days_in_month(kLeapYear, month); ++day) {
            CivilDate next = birthday_in(today.year, month, day);
            if (day_number(next) < today_number) next = birthday_in(today.year + 1, month, day);
            const int after = static_cast<int>(day_number(next) - today_number);
            if (after != 0 && after >= whole_days) continue;
            days.push_back({month, day, ordering_key(CivilDate{kLeapYear, month, day}), next, after, {}});
        }
    }
    std::stable_sort(days.begin(), days.end(), [](const WindowDay& a, const WindowDay& b) { return a.key < b.key; });

    WindowPlaces places;
    places.fill(kOutside);
    for (std::size_t place = 0; place < days.size(); ++place)
        places[month_day_index(days[place].month, days[place].day)] = static_cast<std::uint8_t>(place);

    // The one pass: a record is looked at further only when its day and month are in the window.
    const platform::DbfTable::RecordArea area = table.table().records();
    const std::size_t date_offset = table.table().field_offset(table.date_field());
    const char* record = area.first;
    for (std::uint32_t number = 1; number <= area.count; ++number, record += area.record_length) {
        const char* stored = record + date_offset;
        std::uint32_t month_day = 0;
        std::memcpy(&month_day, stored + 4, sizeof month_day);
        if constexpr (std::endian::native == std::endian::big) month_day = __builtin_bswap32(month_day);
        const std::uint8_t place = places[month_day_index(month_day)];
        if (place == kOutside) continue;
        if (platform::DbfTable::RecordArea::is_deleted(record) || !valid_stored_date(stored)) continue;
        days[place].records.push_back(number);
    }
    return days;
}

}  // namespace kalendici::birthdays
