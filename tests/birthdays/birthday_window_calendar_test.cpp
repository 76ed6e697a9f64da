// The window against walks of the whole birthday order, for every day of a leap and a common
// year: exactly what a walk on the real calendar finds, and what a walk that counts the window
// in the year 1998 (which has no 29 February) found before, but on the days whose window holds
// a 29 February, or a 28 February of a year without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "birthdays/birthday_window.h"
#include "platform/table/dbf_table.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"

namespace kalendici::birthdays {
namespace {

using platform::CivilDate;
using testing::born;

// Each person of the window as one line: the day of the birthday and how far it lies from
// today, the name, the age and the birth date.
struct Rows {
    std::vector<std::string> today;
    std::vector<std::string> upcoming;
    bool operator==(const Rows&) const = default;
};

std::string row(const CivilDate& day, int days_from_today, std::string_view name, int age, const CivilDate& birth) {
    char text[128];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d +%d %.*s (%d) %04d-%02d-%02d", day.day, day.month, day.year,
                  days_from_today, static_cast<int>(name.size()), name.data(), age, birth.year, birth.month, birth.day);
    return text;
}

std::string row(const Birthday& birthday) {
    return row(birthday.day, birthday.days_from_today, birthday.name, birthday.age, birthday.birth_date);
}

// The row of a person whose birthday is on `day`.
std::string row(const Person& person, const CivilDate& day, int days_from_today) {
    const CivilDate birth = platform::civil_date(person.birth_date);
    return row(day, days_from_today, person.name, day.year - birth.year, birth);
}

CivilDate civil(const platform::LocalTime& time) { return {time.year, time.month, time.day}; }
std::int32_t julian(const platform::LocalTime& time) { return platform::julian_day(time.year, time.month, time.day); }

// The walk that counted days and months in 1998: 29 February has no day there, neither as a
// birthday nor as today.
Rows walked_in_1998(BirthdayTable& table, const platform::LocalTime& today, int whole_days) {
    constexpr int kReferenceYear = 1998;
    const auto in_1998 = [](int month, int day) {
        return month == 2 && day == 29 ? 0 : platform::julian_day(kReferenceYear, month, day);
    };
    const std::int32_t DANAS_ = in_1998(today.month, today.day);
    Rows rows;
    for (table.go_first(); !table.at_end(); table.skip()) {
        const Person person = table.current();
        if (person.birth_date == 0) continue;
        const CivilDate birth = platform::civil_date(person.birth_date);
        if (birth.month == today.month && birth.day == today.day) rows.today.push_back(row(person, civil(today), 0));
        const std::int32_t DANRO_ = in_1998(birth.month, birth.day);
        for (int years_ahead : {0, 1}) {
            const std::int32_t day = DANRO_ + 365 * years_ahead;
            if (DANRO_ == 0 || day <= DANAS_ || day >= DANAS_ + whole_days) continue;
            const CivilDate birthday{today.year + years_ahead, birth.month, birth.day};
            rows.upcoming.push_back(row(person, birthday, static_cast<int>(day - DANAS_)));
            break;
        }
    }
    return rows;
}

// Whether someone born on `birth` has the birthday on `date`.
bool birthday_on(const CivilDate& birth, const CivilDate& date) {
    if (birth.month == date.month && birth.day == date.day) return true;
    return birth.month == 2 && birth.day == 29 && date.month == 2 && date.day == 28 &&
           !platform::is_leap_year(date.year);
}

// The walk on the real calendar: each of the window's days asked of every record.
Rows walked_on_the_calendar(BirthdayTable& table, const platform::LocalTime& today, int whole_days) {
    Rows rows;
    for (table.go_first(); !table.at_end(); table.skip()) {
        const Person person = table.current();
        if (person.birth_date == 0) continue;
        const CivilDate birth = platform::civil_date(person.birth_date);
        for (int after = 0; after < std::max(whole_days, 1); ++after) {
            const CivilDate date = platform::civil_date(julian(today) + after);
            if (!birthday_on(birth, date)) continue;
            (after == 0 ? rows.today : rows.upcoming).push_back(row(person, date, after));
        }
    }
    return rows;
}

Rows selected(const BirthdayTable& table, const platform::LocalTime& today, int whole_days) {
    const BirthdayWindow window(table, civil(today), whole_days);
    Rows rows;
    for (std::size_t place = 0; place < window.size(); ++place)
        (place < window.today_count() ? rows.today : rows.upcoming).push_back(row(window[place]));
    return rows;
}

// Whether the window from `today` holds a 29 February, or a 28 February of a common year.
bool window_holds_the_end_of_february(const platform::LocalTime& today, int whole_days) {
    for (int after = 0; after < whole_days; ++after) {
        const CivilDate date = platform::civil_date(julian(today) + after);
        if (date.month == 2 && (date.day == 29 || (date.day == 28 && !platform::is_leap_year(date.year)))) return true;
    }
    return false;
}

std::vector<platform::LocalTime> days_of(int year) {
    std::vector<platform::LocalTime> days;
    for (std::int32_t day = platform::julian_day(year, 1, 1); day <= platform::julian_day(year, 12, 31); ++day) {
        const CivilDate date = platform::civil_date(day);
        days.push_back({date.year, date.month, date.day, 0, 0, 0, 0});
    }
    return days;
}

std::string text_of(const platform::LocalTime& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day, day.month, day.year);
    return text;
}

// People drawn from a fixed seed, several on some days, a few born on 29 February, some without
// a birth date; then one stored date that is no date (29 February 1901) and records marked
// deleted, which no list shows.
void write_random_people() {
    std::mt19937 random(1998);
    std::uniform_int_distribution<std::int32_t> day(born(1920, 1, 1), born(2020, 12, 31));
    std::vector<testing::Person> people;
    for (int p = 0; p < 1500; ++p) people.push_back({"Osoba " + std::to_string(p), p % 50 == 0 ? 0 : day(random)});
    for (const int year : {1960, 1988, 2000, 2016})
        people.push_back({"Prijestupna " + std::to_string(year), born(year, 2, 29)});
    testing::write_birthday_table(people);
    platform::DbfTable table = platform::DbfTable::open(std::string(kTableFileName));
    const std::array<platform::FieldValue, 2> not_a_date = {
        {{0, std::string("Nije datum")}, {1, std::string("19010229")}}};
    table.append(not_a_date);
    for (const std::uint32_t record : {3u, 700u, 1501u}) {
        table.go_to(record);
        table.mark_deleted();
    }
}

TEST(WindowCalendar, EveryDayOfALeapAndACommonYearIsTheWalkOnTheRealCalendar) {
    testing::InScratchDirectory directory;
    write_random_people();
    BirthdayTable table = BirthdayTable::open_and_order();
    for (const int year : {2024, 2023})
        for (const int whole_days : {3, 7, 28})
            for (const platform::LocalTime& today : days_of(year)) {
                const Rows rows = selected(table, today, whole_days);
                ASSERT_EQ(rows, walked_on_the_calendar(table, today, whole_days))
                    << text_of(today) << ", " << whole_days;
                if (!window_holds_the_end_of_february(today, whole_days)) {
                    ASSERT_EQ(rows, walked_in_1998(table, today, whole_days)) << text_of(today) << ", " << whole_days;
                }
            }
}

// With a birthday on every day of the year, the days whose screens change are exactly those
// whose window holds 29 February (2024) or 28 February of a common year (2025).
TEST(WindowCalendar, OnlyTheDaysBeforeTheEndOfFebruaryChangeWithABirthdayOnEveryDay) {
    testing::InScratchDirectory directory;
    std::vector<testing::Person> people;
    for (const platform::LocalTime& day : days_of(1996))
        people.push_back({"Rodjen " + text_of(day), born(day.year, day.month, day.day)});
    testing::write_birthday_table(people);
    BirthdayTable table = BirthdayTable::open_and_order();
    for (const int whole_days : {3, 7, 28}) {
        std::vector<std::string> changed;
        std::vector<std::string> expected;
        for (const int year : {2024, 2025}) {
            for (const platform::LocalTime& today : days_of(year)) {
                if (selected(table, today, whole_days) != walked_in_1998(table, today, whole_days))
                    changed.push_back(text_of(today));
                if (window_holds_the_end_of_february(today, whole_days)) expected.push_back(text_of(today));
            }
        }
        EXPECT_EQ(changed, expected) << "window of " << whole_days << " days";
    }
}

}  // namespace
}  // namespace kalendici::birthdays
