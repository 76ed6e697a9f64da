#include "birthdays/birthday_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "birthdays/dates.h"
#include "birthdays/ordering_key.h"
#include "birthdays/stored_fields.h"

namespace kalendici::birthdays {

namespace {

using platform::CivilDate;

std::int32_t julian(const CivilDate& date) { return platform::julian_day(date.year, date.month, date.day); }

// The window's days by stored month and day: the bits of the four digits "MMDD" that tell the
// days apart (one of the month's tens, two of the day's tens, four of each units digit) make an
// 11-bit number, and the entry there is the place of that day in the window's list, or kOutside.
// Any four bytes make such a number: a small table, kept on the stack and filled at each
// window, where a table of the whole 16 bits would touch 32 pages.
// A window of a year or more holds all 366 days and months: a place takes more than a byte.
constexpr std::uint16_t kOutside = 0xFFFF;
constexpr int kIndexBits = 11;
using WindowPlaces = std::array<std::uint16_t, 1 << kIndexBits>;

// The kept bits of the four bytes "MMDD" (the first in the lowest byte) gathered into one number:
// month units in bits 0-3, day units in 4-7, day tens in 8-9, month tens in 10. The product
// adds the masked word shifted by 33, 45 and 63 bits; its top 11 bits receive one field from
// each copy (the copy shifted by 45 gives two), and the rest of every copy falls below them,
// too small to carry into them, or off the top.
constexpr std::uint32_t kKeptBits = 0x0F030F01;
constexpr std::uint64_t kGather = (std::uint64_t{1} << 33) | (std::uint64_t{1} << 45) | (std::uint64_t{1} << 63);
constexpr std::uint32_t month_day_index(std::uint32_t four_bytes) {
    return static_cast<std::uint32_t>((std::uint64_t{four_bytes & kKeptBits} * kGather) >> (64 - kIndexBits));
}

constexpr bool gathers_each_field() {
    for (std::uint32_t tens = 0; tens < 2; ++tens)
        for (std::uint32_t units = 0; units < 16; ++units)
            for (std::uint32_t day_tens = 0; day_tens < 4; ++day_tens)
                for (std::uint32_t day_units = 0; day_units < 16; ++day_units)
                    if (month_day_index(tens | units << 8 | day_tens << 16 | day_units << 24) !=
                        (units | day_units << 4 | day_tens << 8 | tens << 10))
                        return false;
    return true;
}
static_assert(gathers_each_field());

std::uint32_t month_day_index(int month, int day) {
    const std::uint32_t digits = static_cast<std::uint32_t>(month / 10) | static_cast<std::uint32_t>(month % 10) << 8 |
                                 static_cast<std::uint32_t>(day / 10) << 16 |
                                 static_cast<std::uint32_t>(day % 10) << 24;
    return month_day_index(digits + 0x30303030);
}

// Whether the eight stored bytes are a valid date "YYYYMMDD" whose month and day the window
// table already found to be a day of a leap year, as far as the kept bits tell: the tens of the
// month and of the day are checked here for the bits it did not keep.
bool valid_stored_date(const char* stored) {
    std::uint64_t word = 0;
    std::memcpy(&word, stored, sizeof word);
    if (!all_eight_digits(word) || stored[4] > '1' || stored[6] > '3') return false;
    const int year = (stored[0] - '0') * 1000 + (stored[1] - '0') * 100 + (stored[2] - '0') * 10 + (stored[3] - '0');
    if (year == 0) return false;
    return stored[4] != '0' || stored[5] != '2' || stored[6] != '2' || stored[7] != '9' || platform::is_leap_year(year);
}

}  // namespace

BirthdayWindow::BirthdayWindow(const BirthdayTable& table, const CivilDate& today, int whole_days)
    : records_(table.table_.records().first),
      record_length_(table.table_.records().record_length),
      name_offset_(table.table_.field_offset(table.name_field_)),
      date_offset_(table.table_.field_offset(table.date_field_)) {
    // The days of the window, walked from today: on each, the people born on its day and month
    // have their next birthday, and on 28 February of a year without 29 February those born on
    // 29 February too. Every day and month has its next birthday within 366 days: a longer
    // window is walked that far, and a day and month met again a year on is left out.
    constexpr int kLeapYear = 2000;
    constexpr int kDaysToEveryBirthday = 366;
    const int window_days = std::clamp(whole_days, 1, kDaysToEveryBirthday);
    const std::int32_t today_number = julian(today);
    std::array<std::array<bool, 32>, 13> met{};
    const auto meet = [&](int month, int day, const CivilDate& date, int after) {
        bool& seen = met[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
        if (seen) return;
        seen = true;
        days_.push_back({month, day, ordering_key(CivilDate{kLeapYear, month, day}), date, after, {}});
    };
    for (int after = 0; after < window_days; ++after) {
        const CivilDate date = platform::civil_date(today_number + after);
        meet(date.month, date.day, date, after);
        if (date.month == 2 && date.day == 28 && birthday_in(date.year, 2, 29).day == 28) meet(2, 29, date, after);
    }
    // Today's days first, then the others, each by key: reading their records one day after the
    // other meets the people in the reminder's order.
    std::stable_sort(days_.begin(), days_.end(), [](const Day& a, const Day& b) {
        return std::pair(a.days_from_today != 0, a.key) < std::pair(b.days_from_today != 0, b.key);
    });

    WindowPlaces places;
    places.fill(kOutside);
    for (std::size_t place = 0; place < days_.size(); ++place)
        places[month_day_index(days_[place].month, days_[place].day)] = static_cast<std::uint16_t>(place);

    // The one pass: a record is looked at further only when its day and month are in the window.
    // In locals: the pushes into the days' lists could otherwise stand for writes to them.
    const std::uint32_t count = table.table_.records().count;
    // Room for a day's share of the people and half as many again: the lists seldom grow, and
    // what a list leaves unused is never touched.
    for (Day& day : days_) day.records.reserve(count / kDaysToEveryBirthday * 3 / 2 + 16);
    const std::size_t record_length = record_length_;
    const std::size_t date_offset = date_offset_;
    const char* record = records_;
    for (std::uint32_t number = 1; number <= count; ++number, record += record_length) {
        const char* stored = record + date_offset;
        std::uint32_t month_day = 0;
        std::memcpy(&month_day, stored + 4, sizeof month_day);
        if constexpr (std::endian::native == std::endian::big) month_day = __builtin_bswap32(month_day);
        const std::uint16_t place = places[month_day_index(month_day)];
        if (place == kOutside) continue;
        if (platform::DbfTable::RecordArea::is_deleted(record) || !valid_stored_date(stored)) continue;
        days_[place].records.push_back(number);
    }

    std::size_t people = 0;
    for (const Day& day : days_) {
        people += day.records.size();
        ends_.push_back(people);
        if (day.days_from_today == 0) today_count_ = people;
    }
}

std::size_t BirthdayWindow::day_of(std::size_t place) const {
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), place) - ends_.begin());
}

std::uint32_t BirthdayWindow::record_at(std::size_t place, std::size_t day) const {
    return days_[day].records[place - (day == 0 ? 0 : ends_[day - 1])];
}

Birthday BirthdayWindow::operator[](std::size_t place) const {
    const std::size_t day_number = day_of(place);
    const std::size_t ahead = place + kReadAhead;
    if (ahead < size()) {
        // Most often the same day's.
        read_ahead(record_at(ahead, ahead < ends_[day_number] ? day_number : day_of(ahead)));
    }
    return person_at(record_at(place, day_number), days_[day_number]);
}

std::vector<std::size_t> BirthdayWindow::days_in(Order order) const {
    std::vector<std::size_t> places(days_.size());
    for (std::size_t place = 0; place < places.size(); ++place) places[place] = place;
    if (order == Order::days) {
        std::stable_sort(places.begin(), places.end(), [this](std::size_t a, std::size_t b) {
            return days_[a].days_from_today < days_[b].days_from_today;
        });
    }
    return places;
}

void BirthdayWindow::read_ahead(std::uint32_t record) const {
    const char* const first_byte = records_ + std::size_t{record - 1} * record_length_;
    __builtin_prefetch(first_byte);
    __builtin_prefetch(first_byte + record_length_ - 1);
}

Birthday BirthdayWindow::person_at(std::uint32_t record_number, const Day& day) const {
    const char* const record = records_ + std::size_t{record_number - 1} * record_length_;
    // Only records with valid dates are in the window: the year's four characters are digits.
    int birth_year = 0;
    for (std::size_t at = 0; at < 4; ++at) birth_year = birth_year * 10 + (record[date_offset_ + at] - '0');
    return {name_of_stored(std::string_view(record + name_offset_, kNameWidth)),
            {birth_year, day.month, day.day},
            day.date,
            day.days_from_today,
            day.date.year - birth_year};
}

}  // namespace kalendici::birthdays
