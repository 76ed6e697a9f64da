#include "reminder/birthday_selection.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "app/birthdays/dates.h"
#include "platform/base/julian_day.h"
#include "reminder/walking_order.h"
#include "toolkit/croatian_text.h"

namespace kalendici::reminder {

namespace {

constexpr std::string_view kNobody = "nitko...";

// Days and months are compared in 1998, a year of 365 days without 29 February.
constexpr int kReferenceYear = 1998;
constexpr std::int32_t kDaysOfReferenceYear = 365;

// A day and month in the reference year; the empty date for 29 February, which it lacks.
std::int32_t in_reference_year(int month, int day) {
    return month == 2 && day == 29 ? 0 : platform::julian_day(kReferenceYear, month, day);
}

// The reference date that the records of each ordering key map to, found by keying every day
// and month of a leap year and the empty date; a key that no day has stays without one.
std::array<std::optional<std::int32_t>, app::kOrderingKeyValues> reference_dates_by_key() {
    constexpr int kLeapYear = 2000;
    std::array<std::optional<std::int32_t>, app::kOrderingKeyValues> by_key;
    by_key[static_cast<std::size_t>(app::ordering_key(0))] = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= platform::days_in_month(kLeapYear, month); ++day)
            by_key[static_cast<std::size_t>(app::ordering_key(platform::julian_day(kLeapYear, month, day)))] =
                in_reference_year(month, day);
    return by_key;
}

// The current record's birth date read from its stored digits "YYYYMMDD"; nothing for the
// empty date, which is also what the engine makes of any text that is no valid date.
std::optional<platform::CivilDate> stored_birth_date(const app::BirthdayTable& table) {
    if (table.birth_date() == 0) return std::nullopt;
    const std::string_view digits = table.table().bytes(table.date_field());
    const auto number = [digits](std::size_t first, std::size_t count) {
        int value = 0;
        for (const char digit : digits.substr(first, count)) value = value * 10 + (digit - '0');
        return value;
    };
    return platform::CivilDate{number(0, 4), number(4, 2), number(6, 2)};
}

enum class Window { outside, this_year, next_year };

// Whether a reference date lies 1 to n - 1 days after today's, in the reference year or,
// moved on by a year, in the next one.
Window upcoming_window(std::int32_t DANRO_, std::int32_t DANAS_, std::int32_t whole_days) {
    if (DANRO_ > DANAS_ && DANRO_ < DANAS_ + whole_days) return Window::this_year;
    const std::int32_t next_year = DANRO_ + kDaysOfReferenceYear;
    if (next_year > DANAS_ && next_year < DANAS_ + whole_days) return Window::next_year;
    return Window::outside;
}

std::string today_row_text(std::string_view stored_name, int age) {
    std::string text(toolkit::trim_blanks(stored_name));
    text += " (";
    text += std::to_string(age);
    text += ')';
    return text;
}

std::string upcoming_row_text(std::int32_t DANRO_, std::string_view stored_name, int age) {
    // "dd.mm.": the first six characters of the reference date's text.
    return app::DTOC(DANRO_, app::DateFormat::day_month_year).substr(0, 6) + "  " + today_row_text(stored_name, age);
}

}  // namespace

void select_birthdays(app::BirthdayTable& table, const platform::LocalTime& today, double BRDANA,
                      SelectionListener& listener) {
    SelectionCounts counts;
    const int GODINA = today.year;

    // A birth date matches today when its day and month are today's; all such records share
    // today's ordering key, 0 on 29 February together with the empty dates.
    const int today_key = app::ordering_key(platform::julian_day(today.year, today.month, today.day));
    const auto born_today = [&](const std::optional<platform::CivilDate>& birth) {
        return birth && birth->month == today.month && birth->day == today.day;
    };

    for_each_with_key(table, today_key, [&] {
        if (born_today(stored_birth_date(table))) ++counts.BRROD;
    });
    listener.today_counted(counts);

    for_each_with_key(table, today_key, [&] {
        const std::optional<platform::CivilDate> birth = stored_birth_date(table);
        if (!born_today(birth)) return;
        ++counts.KRUG;
        listener.today_row(today_row_text(table.name(), GODINA - birth->year), counts);
    });
    if (counts.KRUG == 0) {
        counts.KRUG = 1;
        listener.today_row(kNobody, counts);
    }
    listener.today_list_ended(counts);

    counts.KRUG1 = counts.KRUG;
    const std::int32_t DANAS_ = in_reference_year(today.month, today.day);
    const auto whole_days = static_cast<std::int32_t>(std::trunc(BRDANA));
    // Keys in ascending order are the walking order; every record of a key has the same
    // reference date, so the window is decided once per key.
    const auto reference_dates = reference_dates_by_key();
    for (int key = 0; key < app::kOrderingKeyValues; ++key) {
        const std::optional<std::int32_t> reference_date = reference_dates[static_cast<std::size_t>(key)];
        if (!reference_date) continue;
        const std::int32_t DANRO_ = *reference_date;
        const Window window = upcoming_window(DANRO_, DANAS_, whole_days);
        if (window == Window::outside) continue;
        const int years_ahead = window == Window::next_year ? 1 : 0;
        const KeyRange range = key_range(table, key);
        for (std::uint32_t place = range.first; place < range.last; ++place) {
            ++counts.KRUG1;
            ++counts.BRSL;
            if (!listener.shows_upcoming_row(counts)) {
                listener.upcoming_row({}, counts);
                continue;
            }
            go_to_place(table, place);
            // The year of an empty birth date counts as 0.
            const std::optional<platform::CivilDate> birth = stored_birth_date(table);
            const int GODROD = birth ? birth->year : 0;
            listener.upcoming_row(upcoming_row_text(DANRO_, table.name(), GODINA + years_ahead - GODROD), counts);
        }
    }
    if (counts.KRUG1 == counts.KRUG) {
        ++counts.KRUG1;
        listener.upcoming_row(kNobody, counts);
    }
    listener.upcoming_list_ended(counts);
}

}  // namespace kalendici::reminder
