// The window of days as a program without a screen reads it: for each person the name, the
// birth date, the day of the birthday, how far it lies from today and the age, in the
// reminder's order, for windows from today alone to more than a year.
#include "birthdays/birthday_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/table/dbf_table.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"

namespace kalendici::birthdays {
namespace {

using platform::CivilDate;
using testing::born;

// A person of the window as one line: "name|born dd.mm.yyyy|on dd.mm.yyyy|+days|age".
std::string line_of(const Birthday& birthday) {
    const CivilDate& birth = birthday.birth_date;
    char dates[64];
    std::snprintf(dates, sizeof dates, "|%02d.%02d.%04d|%02d.%02d.%04d|+%d|%d", birth.day, birth.month, birth.year,
                  birthday.day.day, birthday.day.month, birthday.day.year, birthday.days_from_today, birthday.age);
    return std::string(birthday.name) + dates;
}

std::vector<std::string> lines_of(const BirthdayWindow& window) {
    std::vector<std::string> lines;
    for (std::size_t place = 0; place < window.size(); ++place) lines.push_back(line_of(window[place]));
    return lines;
}

struct WindowCase {
    const char* name;
    CivilDate today;
    int whole_days;
    std::vector<testing::Person> people;  // in record order
    std::size_t today_count;
    std::vector<std::string> lines;
};

// clang-format off
const WindowCase kCases[] = {
    {"the_next_year_begins_within_the_window", {2024, 12, 30}, 5,
     {{"Silvestar", born(1990, 12, 31)}, {"Nova", born(2000, 1, 1)}, {"Danas", born(1980, 12, 30)},
      {"Treci", born(1970, 1, 3)}, {"Cetvrti", born(1970, 1, 4)}},
     1,
     {"Danas|30.12.1980|30.12.2024|+0|44", "Nova|01.01.2000|01.01.2025|+2|25", "Treci|03.01.1970|03.01.2025|+4|55",
      "Silvestar|31.12.1990|31.12.2024|+1|34"}},
    {"born_on_29_february_has_it_on_28_february_of_a_common_year", {2025, 2, 28}, 3,
     {{"Dvadesetosmi", born(1990, 2, 28)}, {"Prijestupni", born(1996, 2, 29)}, {"Prvi", born(1990, 3, 1)}},
     2,
     {"Prijestupni|29.02.1996|28.02.2025|+0|29", "Dvadesetosmi|28.02.1990|28.02.2025|+0|35",
      "Prvi|01.03.1990|01.03.2025|+1|35"}},
    {"names_lose_the_blanks_that_fill_them_and_keep_those_before_them", {2025, 3, 10}, 2,
     {{"  Ana Horvat  ", born(1970, 3, 10)}, {"Ivo", born(1990, 3, 11)}},
     1,
     {"  Ana Horvat|10.03.1970|10.03.2025|+0|55", "Ivo|11.03.1990|11.03.2025|+1|35"}},
    {"a_birth_date_after_today_gives_an_age_of_zero_or_less", {2025, 3, 10}, 7,
     {{"Buduci", born(2030, 3, 10)}, {"Ovogodisnji", born(2025, 3, 12)}},
     1,
     {"Buduci|10.03.2030|10.03.2025|+0|-5", "Ovogodisnji|12.03.2025|12.03.2025|+2|0"}},
    {"a_window_of_no_days_is_today", {2025, 3, 10}, 0,
     {{"Danas", born(1990, 3, 10)}, {"Sutra", born(1990, 3, 11)}},
     1,
     {"Danas|10.03.1990|10.03.2025|+0|35"}},
    {"nobody_without_a_birth_date_and_nobody_in_an_empty_window", {2025, 3, 10}, 7,
     {{"Bez datuma", 0}, {"Kasnije", born(1990, 6, 1)}},
     0,
     {}},
};
// clang-format on

class Window : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Window, ListsEveryPersonWithTheDayTheDaysFromTodayAndTheAge) {
    const WindowCase& test = GetParam();
    testing::InScratchDirectory directory;
    testing::write_birthday_table(test.people);
    const BirthdayTable table = BirthdayTable::open();
    const BirthdayWindow window(table, test.today, test.whole_days);
    EXPECT_EQ(window.today_count(), test.today_count);
    EXPECT_EQ(lines_of(window), test.lines);

    // A walk meets the same people: in the reminder's order as the places hold them, in the
    // order of the days as the days come after today, those of one day as the places hold them.
    std::vector<std::string> reminder_order;
    window.for_each(BirthdayWindow::Order::reminder,
                    [&](const Birthday& birthday) { reminder_order.push_back(line_of(birthday)); });
    EXPECT_EQ(reminder_order, test.lines);

    std::vector<Birthday> by_place;
    for (std::size_t place = 0; place < window.size(); ++place) by_place.push_back(window[place]);
    std::stable_sort(by_place.begin(), by_place.end(),
                     [](const Birthday& a, const Birthday& b) { return a.days_from_today < b.days_from_today; });
    std::vector<std::string> expected_days_order;
    for (const Birthday& birthday : by_place) expected_days_order.push_back(line_of(birthday));
    std::vector<std::string> days_order;
    window.for_each(BirthdayWindow::Order::days,
                    [&](const Birthday& birthday) { days_order.push_back(line_of(birthday)); });
    EXPECT_EQ(days_order, expected_days_order);
}

INSTANTIATE_TEST_SUITE_P(Cases, Window, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// A person on every day of a leap year: a window of a year or more lists each of them once,
// each on the day that lies days_from_today after today.
TEST(LongWindow, AYearOrMoreListsEveryoneOnce) {
    testing::InScratchDirectory directory;
    std::vector<testing::Person> people;
    for (std::int32_t day = born(1996, 1, 1); day <= born(1996, 12, 31); ++day)
        people.push_back({"Osoba " + std::to_string(day), day});
    testing::write_birthday_table(people);
    const BirthdayTable table = BirthdayTable::open();
    for (const CivilDate today : {CivilDate{2024, 1, 1}, CivilDate{2025, 7, 15}})
        for (const int whole_days : {365, 366, 400}) {
            SCOPED_TRACE(std::to_string(today.year) + ", " + std::to_string(whole_days) + " days");
            const BirthdayWindow window(table, today, whole_days);
            // In a common year the people of 28 and 29 February share a day: 365 days hold both.
            const bool common_year_window = today.year == 2025;
            const std::size_t expected = whole_days >= 366 || common_year_window ? people.size() : people.size() - 1;
            ASSERT_EQ(window.size(), expected);
            std::set<std::string> names;
            const std::int32_t today_number = platform::julian_day(today.year, today.month, today.day);
            for (std::size_t place = 0; place < window.size(); ++place) {
                const Birthday birthday = window[place];
                EXPECT_TRUE(names.insert(std::string(birthday.name)).second) << birthday.name;
                EXPECT_EQ(platform::julian_day(birthday.day.year, birthday.day.month, birthday.day.day),
                          today_number + birthday.days_from_today)
                    << line_of(birthday);
                EXPECT_LT(birthday.days_from_today, 366) << line_of(birthday);
                EXPECT_EQ(birthday.days_from_today == 0, place < window.today_count()) << line_of(birthday);
            }
        }
}

// Stored digits whose month's or day's tens lie past every real date are no dates, even where
// the rest of their digits are those of a day in the window: months 21, 31 and 92, days 41, 71
// and 50 beside 1 January, 11 November, 28 December, 1 and 31 January and 10 December.
TEST(WindowStoredDates, TensPastEveryRealDateAreNoDates) {
    testing::InScratchDirectory directory;
    const std::vector<testing::Person> people = {{"Prava", born(1990, 1, 1)}};
    testing::write_birthday_table(people);
    {
        platform::DbfTable table = platform::DbfTable::open(std::string(kTableFileName));
        for (const char* stored : {"19902101", "19903111", "19909228", "19900141", "19900171", "19901250"}) {
            const std::array<platform::FieldValue, 2> values = {
                {{0, std::string("Nije datum ") + stored}, {1, std::string(stored)}}};
            table.append(values);
        }
    }
    const BirthdayTable table = BirthdayTable::open();
    const BirthdayWindow window(table, {2025, 1, 1}, 366);
    EXPECT_EQ(lines_of(window), std::vector<std::string>{"Prava|01.01.1990|01.01.2025|+0|35"});
}

// Whatever order the people are asked for in, each place holds the same person.
TEST(WindowReading, AnyOrderOfReadingGivesThePeopleOfThePlaces) {
    testing::InScratchDirectory directory;
    std::vector<testing::Person> people;
    for (int p = 0; p < 200; ++p) people.push_back({"Osoba " + std::to_string(p), born(1950 + p % 60, 3, 10 + p % 9)});
    testing::write_birthday_table(people);
    const BirthdayTable table = BirthdayTable::open();
    const BirthdayWindow window(table, {2025, 3, 10}, 7);
    ASSERT_EQ(window.size(), 156u);  // born on 10 to 16 March: p % 9 from 0 to 6
    const std::vector<std::string> forwards = lines_of(window);
    std::vector<std::string> backwards(window.size());
    for (std::size_t place = window.size(); place-- > 0;) backwards[place] = line_of(window[place]);
    EXPECT_EQ(backwards, forwards);
}

}  // namespace
}  // namespace kalendici::birthdays
