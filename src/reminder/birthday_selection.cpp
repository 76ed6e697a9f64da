#include "reminder/birthday_selection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "birthdays/birthday_window.h"
#include "birthdays/dates.h"
#include "platform/base/julian_day.h"
#include "toolkit/croatian_text.h"

namespace kalendici::reminder {

namespace {

constexpr std::string_view kNobody = "nitko...";

// Longer windows than a year list nobody more: every birthday falls once in any 366 days.
constexpr double kLongestWindow = 400;

// The year of a record's stored birth date "YYYYMMDD"; only records with valid dates are
// in the window.
int birth_year(const birthdays::BirthdayTable& table, std::uint32_t record) {
    const std::string_view digits = table.table().bytes(record, table.date_field());
    int year = 0;
    for (const char digit : digits.substr(0, 4)) year = year * 10 + (digit - '0');
    return year;
}

std::string today_row_text(std::string_view stored_name, int age) {
    std::string text(toolkit::trim_blanks(stored_name));
    text += " (";
    text += std::to_string(age);
    text += ')';
    return text;
}

std::string upcoming_row_text(const platform::CivilDate& birthday, std::string_view stored_name, int age) {
    // "dd.mm.": the first six characters of the birthday's date text.
    const std::int32_t day = platform::julian_day(birthday.year, birthday.month, birthday.day);
    return birthdays::DTOC(day, birthdays::DateFormat::day_month_year).substr(0, 6) + "  " +
           today_row_text(stored_name, age);
}

}  // namespace

void select_birthdays(birthdays::BirthdayTable& table, const platform::LocalTime& today, double BRDANA,
                      SelectionListener& listener) {
    SelectionCounts counts;
    const int whole_days = static_cast<int>(std::trunc(std::clamp(BRDANA, 0.0, kLongestWindow)));
    const std::vector<birthdays::WindowDay> window =
        birthdays::birthdays_in_window(table, {today.year, today.month, today.day}, whole_days);
    const auto name_of = [&](std::uint32_t record) { return table.table().bytes(record, table.name_field()); };

    for (const birthdays::WindowDay& day : window)
        if (day.days_after_today == 0) counts.BRROD += static_cast<int>(day.records.size());
    listener.today_counted(counts);

    // Today's records lie far apart in the table, which may be far larger than the cache: each is
    // asked for some rows before its name and date are read, so that the reads overlap.
    constexpr std::size_t kReadAhead = 16;
    const platform::DbfTable::RecordArea area = table.table().records();
    const auto read_ahead = [&](std::uint32_t record) {
        const char* const first_byte = area.first + std::size_t{record - 1} * area.record_length;
        __builtin_prefetch(first_byte);
        __builtin_prefetch(first_byte + area.record_length - 1);
    };
    for (const birthdays::WindowDay& day : window) {
        if (day.days_after_today != 0) continue;
        for (std::size_t place = 0; place < day.records.size(); ++place) {
            if (place + kReadAhead < day.records.size()) read_ahead(day.records[place + kReadAhead]);
            const std::uint32_t record = day.records[place];
            ++counts.KRUG;
            listener.today_row(today_row_text(name_of(record), today.year - birth_year(table, record)), counts);
        }
    }
    if (counts.KRUG == 0) {
        counts.KRUG = 1;
        listener.today_row(kNobody, counts);
    }
    listener.today_list_ended(counts);

    counts.KRUG1 = counts.KRUG;
    for (const birthdays::WindowDay& day : window) {
        if (day.days_after_today == 0) continue;
        for (const std::uint32_t record : day.records) {
            ++counts.KRUG1;
            ++counts.BRSL;
            // A row that is not shown is not even read.
            if (!listener.shows_upcoming_row(counts)) {
                listener.upcoming_row({}, counts);
                continue;
            }
            const int age = day.date.year - birth_year(table, record);
            listener.upcoming_row(upcoming_row_text(day.date, name_of(record), age), counts);
        }
    }
    if (counts.KRUG1 == counts.KRUG) {
        ++counts.KRUG1;
        listener.upcoming_row(kNobody, counts);
    }
    listener.upcoming_list_ended(counts);
}

}  // namespace kalendici::reminder
