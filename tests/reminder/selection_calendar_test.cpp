// The selection of the window against walks of the whole birthday order, for every day of a
// leap and a common year: exactly what a walk on the real calendar finds, and what a walk that
// counts the window in the year 1998 (which has no 29 February) found before, but on the days
// whose window holds a 29 February, or a 28 February of a year without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "reminder/birthday_selection.h"
#include "reminder/recording_listener.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "toolkit/croatian_text.h"

namespace kalendici::reminder {
namespace {

using platform::CivilDate;
using testing::born;
using testing::Person;

struct Rows {
    std::vector<std::string> today;
    std::vector<std::string> upcoming;
    bool operator==(const Rows&) const = default;
};

std::int32_t julian(const platform::LocalTime& time) { return platform::julian_day(time.year, time.month, time.day); }

std::string today_row(const birthdays::BirthdayTable& table, int age) {
    return std::string(toolkit::trim_blanks(table.name())) + " (" + std::to_string(age) + ")";
}

std::string upcoming_row(const birthdays::BirthdayTable& table, int day, int month, int age) {
    char date[8];
    std::snprintf(date, sizeof date, "%02d.%02d.", day, month);
    return std::string(date) + "  " + today_row(table, age);
}

void end_lists(Rows& rows) {
    for (std::vector<std::string>* list : {&rows.today, &rows.upcoming})
        if (list->empty()) list->emplace_back(testing::kNobody);
}

// The walk that counted days and months in 1998: 29 February has no day there, neither as a
// birthday nor as today.
Rows walked_in_1998(birthdays::BirthdayTable& table, const platform::LocalTime& today, int whole_days) {
    constexpr int kReferenceYear = 1998;
    const auto in_1998 = [](int month, int day) {
        return month == 2 && day == 29 ? 0 : platform::julian_day(kReferenceYear, month, day);
    };
    const std::int32_t DANAS_ = in_1998(today.month, today.day);
    Rows rows;
    for (table.table().go_top(); !table.table().eof(); table.table().skip()) {
        if (table.birth_date() == 0) continue;
        const CivilDate birth = platform::civil_date(table.birth_date());
        if (birth.month == today.month && birth.day == today.day)
            rows.today.push_back(today_row(table, today.year - birth.year));
        const std::int32_t DANRO_ = in_1998(birth.month, birth.day);
        for (int years_ahead : {0, 1}) {
            const std::int32_t day = DANRO_ + 365 * years_ahead;
            if (DANRO_ == 0 || day <= DANAS_ || day >= DANAS_ + whole_days) continue;
            rows.upcoming.push_back(upcoming_row(table, birth.day, birth.month, today.year + years_ahead - birth.year));
            break;
        }
    }
    end_lists(rows);
    return rows;
}

// Whether someone born on `birth` has the birthday on `date`.
bool birthday_on(const CivilDate& birth, const CivilDate& date) {
    if (birth.month == date.month && birth.day == date.day) return true;
    return birth.month == 2 && birth.day == 29 && date.month == 2 && date.day == 28 &&
           !platform::is_leap_year(date.year);
}

// The walk on the real calendar: each of the window's days asked of every record.
Rows walked_on_the_calendar(birthdays::BirthdayTable& table, const platform::LocalTime& today, int whole_days) {
    Rows rows;
    for (table.table().go_top(); !table.table().eof(); table.table().skip()) {
        if (table.birth_date() == 0) continue;
        const CivilDate birth = platform::civil_date(table.birth_date());
        for (int after = 0; after < std::max(whole_days, 1); ++after) {
            const CivilDate date = platform::civil_date(julian(today) + after);
            if (!birthday_on(birth, date)) continue;
            if (after == 0)
                rows.today.push_back(today_row(table, today.year - birth.year));
            else
                rows.upcoming.push_back(upcoming_row(table, date.day, date.month, date.year - birth.year));
        }
    }
    end_lists(rows);
    return rows;
}

Rows selected(birthdays::BirthdayTable& table, const platform::LocalTime& today, int whole_days) {
    testing::RecordingListener listener;
    select_birthdays(table, today, whole_days, listener);
    EXPECT_TRUE(listener.finished());
    return {listener.today_rows, listener.upcoming_rows};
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
        days.push_back(testing::on(date.year, date.month, date.day));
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
    std::vector<Person> people;
    for (int p = 0; p < 1500; ++p) people.push_back({"Osoba " + std::to_string(p), p % 50 == 0 ? 0 : day(random)});
    for (const int year : {1960, 1988, 2000, 2016})
        people.push_back({"Prijestupna " + std::to_string(year), born(year, 2, 29)});
    testing::write_birthday_table(people);
    platform::DbfTable table = platform::DbfTable::open(std::string(birthdays::kTableFileName));
    const std::array<platform::FieldValue, 2> not_a_date = {
        {{0, std::string("Nije datum")}, {1, std::string("19010229")}}};
    table.append(not_a_date);
    for (const std::uint32_t record : {3u, 700u, 1501u}) {
        table.go_to(record);
        table.mark_deleted();
    }
}

TEST(SelectionCalendar, EveryDayOfALeapAndACommonYearIsTheWalkOnTheRealCalendar) {
    testing::InScratchDirectory directory;
    write_random_people();
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_and_order();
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
TEST(SelectionCalendar, OnlyTheDaysBeforeTheEndOfFebruaryChangeWithABirthdayOnEveryDay) {
    testing::InScratchDirectory directory;
    std::vector<Person> people;
    for (const platform::LocalTime& day : days_of(1996))
        people.push_back({"Rodjen " + text_of(day), born(day.year, day.month, day.day)});
    testing::write_birthday_table(people);
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_and_order();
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
}  // namespace kalendici::reminder
