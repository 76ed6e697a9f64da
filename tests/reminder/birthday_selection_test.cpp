/*
 * Checks whom select_birthdays reports for today and for the coming days, in which order, at what
 * age and with what counts. Each test writes a table in a scratch directory, opens it as a
 * BirthdayTable and lets a RecordingListener collect the rows, while the listener itself checks
 * the order of the events. The cases of kCases run through one parameterised test; a separate test
 * limits how many upcoming rows are shown. The scratch directory has to be there before the table
 * is written, and the table before it is opened.
 */
#include "reminder/birthday_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "reminder/recording_listener.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"

namespace kalendici::reminder {
namespace {

using testing::born;
using testing::kNobody;
using testing::on;
using testing::Person;
using testing::RecordingListener;

// One table with one day and window, and the exact rows expected. A list without people is
// expected as a single kNobody row, so neither list of rows is empty in any case, not even for the
// empty table.
struct SelectionCase {
    const char* name;
    platform::LocalTime today;
    // The window counts today as its first day and drops a fraction: on 10 March a 7 or a 7.5
    // reaches 16 March and leaves out 17 March, and a 3 reaches 12 March.
    double BRDANA;
    std::vector<Person> people;  // in record order
    // Ages are plain differences of years: born in 1990, today in 2024 gives 34, and a birth year
    // of 2030 in 2025 gives -5. A person born on 29 February belongs here on 28 February of a
    // common year, but not on 1 March.
    std::vector<std::string> today_rows;
    // Rows follow the calendar year, not the distance from today: on 28 December 2024 the 01.01.
    // row stands before the 29.12. row, with the age reached in 2025. In these cases people born
    // on 29 February precede the others whatever date their row shows, and people who share a
    // birthday keep record order.
    std::vector<std::string> upcoming_rows;
};

// clang-format off
const SelectionCase kCases[] = {
    {"year_end_lists_january_first_one_year_older", on(2024, 12, 28), 7,
     {{"Ante", born(1980, 12, 27)},
      {"Ana", born(1990, 12, 28)},
      {"Marko", born(1969, 12, 30)},
      {"Iva", born(1969, 1, 2)},
      {"Luka", born(2000, 12, 29)},
      {"Petra", born(1975, 12, 31)},
      {"Nina", born(2010, 1, 1)},
      {"Tin", born(1999, 1, 3)},
      {"Zora", born(1950, 1, 4)}},
     {"Ana (34)"},
     {"01.01.  Nina (15)", "02.01.  Iva (56)", "03.01.  Tin (26)", "29.12.  Luka (24)", "30.12.  Marko (55)",
      "31.12.  Petra (49)"}},
    {"ten_march_lists_the_six_days_after", on(2025, 3, 10), 7,
     {{"Sedamnaesti", born(1980, 3, 17)},
      {"Sesnaesti", born(1981, 3, 16)},
      {"Deseti", born(1982, 3, 10)},
      {"Jedanaesti", born(1983, 3, 11)},
      {"Deveti", born(1984, 3, 9)}},
     {"Deseti (43)"},
     {"11.03.  Jedanaesti (42)", "16.03.  Sesnaesti (44)"}},
    {"window_of_three_days_lists_two", on(2025, 3, 10), 3,
     {{"Prvi", born(1990, 3, 11)}, {"Drugi", born(1990, 3, 12)}, {"Treci", born(1990, 3, 13)}},
     {std::string(kNobody)},
     {"11.03.  Prvi (35)", "12.03.  Drugi (35)"}},
    {"fraction_of_the_window_is_cut_off", on(2025, 3, 10), 7.5,
     {{"Sesnaesti", born(1990, 3, 16)}, {"Sedamnaesti", born(1990, 3, 17)}},
     {std::string(kNobody)},
     {"16.03.  Sesnaesti (35)"}},
    // 29 February and the days around it, in leap and common years.
    {"on_29_february_today_and_the_days_after_are_listed", on(2024, 2, 29), 7,
     {{"Bez datuma", 0}, {"Prijestupni", born(2000, 2, 29)}, {"Ozujak", born(1990, 3, 1)}},
     {"Prijestupni (24)"},
     {"01.03.  Ozujak (34)"}},
    {"born_29_february_is_upcoming_on_29_february_of_a_leap_year", on(2024, 2, 28), 7,
     {{"Ozujak", born(2000, 3, 1)}, {"Prijestupni", born(2000, 2, 29)}},
     {std::string(kNobody)},
     {"29.02.  Prijestupni (24)", "01.03.  Ozujak (24)"}},
    {"born_29_february_has_the_birthday_on_28_february_of_a_common_year", on(2023, 2, 28), 7,
     {{"Dvadesetosmi", born(1990, 2, 28)}, {"Prijestupni", born(2000, 2, 29)}, {"Ozujak", born(2000, 3, 1)}},
     {"Prijestupni (23)", "Dvadesetosmi (33)"},
     {"01.03.  Ozujak (23)"}},
    {"born_29_february_is_upcoming_on_28_february_of_a_common_year", on(2025, 2, 27), 3,
     {{"Dvadesetosmi", born(1990, 2, 28)}, {"Prvi", born(1990, 3, 1)}, {"Prijestupni", born(1996, 2, 29)}},
     {std::string(kNobody)},
     {"28.02.  Prijestupni (29)", "28.02.  Dvadesetosmi (35)", "01.03.  Prvi (35)"}},
    {"born_29_february_is_not_today_on_1_march_of_a_common_year", on(2023, 3, 1), 7,
     {{"Prijestupni", born(2000, 2, 29)}},
     {std::string(kNobody)},
     {std::string(kNobody)}},
    {"born_29_february_is_not_today_on_1_march_of_a_leap_year", on(2024, 3, 1), 3,
     {{"Prijestupni", born(2000, 2, 29)}, {"Prvi", born(2000, 3, 1)}},
     {"Prvi (24)"},
     {std::string(kNobody)}},
    {"leap_year_window_over_february_counts_29_february_as_a_day", on(2024, 2, 25), 7,
     {{"Cetvrti", born(1990, 3, 4)},
      {"Drugi", born(1990, 3, 2)},
      {"Treci", born(1990, 3, 3)},
      {"Prvi", born(1990, 3, 1)},
      {"Prijestupni", born(1992, 2, 29)},
      {"Dvadesetosmi", born(1990, 2, 28)},
      {"Dvadesetsesti", born(1990, 2, 26)}},
     {std::string(kNobody)},
     {"29.02.  Prijestupni (32)", "26.02.  Dvadesetsesti (34)", "28.02.  Dvadesetosmi (34)", "01.03.  Prvi (34)",
      "02.03.  Drugi (34)"}},
    {"common_year_window_over_february_reaches_a_day_further", on(2025, 2, 25), 7,
     {{"Cetvrti", born(1990, 3, 4)}, {"Treci", born(1990, 3, 3)}, {"Prijestupni", born(1992, 2, 29)}},
     {std::string(kNobody)},
     {"28.02.  Prijestupni (33)", "03.03.  Treci (35)"}},
    {"window_of_28_days_in_a_common_year_lists_29_february_born_on_28_february", on(2026, 2, 20), 28,
     {{"Prijestupni", born(2004, 2, 29)}, {"Ozujak", born(2004, 3, 19)}},
     {std::string(kNobody)},
     {"28.02.  Prijestupni (22)", "19.03.  Ozujak (22)"}},
    {"empty_birth_dates_are_never_listed", on(2025, 3, 10), 7,
     {{"Bez datuma", 0}, {"Ana", born(1990, 3, 11)}, {"Jos bez datuma", 0}},
     {std::string(kNobody)},
     {"11.03.  Ana (35)"}},
    {"birth_year_after_this_year_gives_a_negative_age", on(2025, 3, 10), 7,
     {{"Buduci", born(2030, 3, 10)}, {"Ovogodisnji", born(2025, 3, 11)}, {"Iduci", born(2026, 3, 12)}},
     {"Buduci (-5)"},
     {"11.03.  Ovogodisnji (0)", "12.03.  Iduci (-1)"}},
    {"next_year_birthday_of_a_child_born_next_year_is_age_zero", on(2025, 12, 30), 7,
     {{"Novogodisnji", born(2026, 1, 1)}},
     {std::string(kNobody)},
     {"01.01.  Novogodisnji (0)"}},
    {"several_people_on_one_day_in_record_order", on(2025, 3, 10), 7,
     {{"  Ana Horvat", born(1970, 3, 10)},
      {"Ivo", born(1990, 3, 12)},
      {"Zvonko", born(1985, 6, 1)},
      {"Bruno", born(2001, 3, 10)},
      {"Eva", born(1991, 3, 12)},
      {"Cvita", born(1950, 3, 10)}},
     {"Ana Horvat (55)", "Bruno (24)", "Cvita (75)"},
     {"12.03.  Ivo (35)", "12.03.  Eva (34)"}},
    {"empty_table_lists_nobody_twice", on(2025, 3, 10), 7, {}, {std::string(kNobody)}, {std::string(kNobody)}},
};
// clang-format on

class BirthdaySelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(BirthdaySelection, ListsExactlyTheBirthdaysOfTheRules) {
    const SelectionCase& test = GetParam();
    testing::InScratchDirectory directory;
    testing::write_birthday_table(test.people);
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_and_order();

    RecordingListener listener;
    select_birthdays(table, test.today, test.BRDANA, listener);

    // final_counts is filled only when the upcoming list ends, so an unfinished run has no counts
    // worth comparing and the test stops here.
    ASSERT_TRUE(listener.finished());
    EXPECT_EQ(listener.today_rows, test.today_rows);
    EXPECT_EQ(listener.upcoming_rows, test.upcoming_rows);
    const auto naming = [](const std::vector<std::string>& rows) {
        return static_cast<int>(
            std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row != kNobody; }));
    };
    const SelectionCounts& counts = listener.final_counts;
    // BRROD and BRSL count people, KRUG and KRUG1 count rows. For the empty table the first two
    // are 0, while KRUG is 1 and KRUG1 is 2, from the two kNobody rows.
    EXPECT_EQ(counts.BRROD, naming(test.today_rows));
    EXPECT_EQ(counts.KRUG, static_cast<int>(test.today_rows.size()));
    // KRUG1 counts on from today's rows instead of starting afresh: one row today and six
    // upcoming, as in the year-end case, make 7.
    EXPECT_EQ(counts.KRUG1, static_cast<int>(test.today_rows.size() + test.upcoming_rows.size()));
    EXPECT_EQ(counts.BRSL, naming(test.upcoming_rows));
}

// Rows past what is shown keep their counts but lose their texts; the shown ones are as ever.
TEST(BirthdaySelectionOnASmallScreen, CountsEveryUpcomingRowAndNamesOnlyTheShownOnes) {
    testing::InScratchDirectory directory;
    // Tin alone has the birthday today; the other four fall inside the window, and Ivo stands
    // second in the table though his date is the last.
    const std::vector<Person> people = {{"Ana", born(1990, 3, 11)},
                                        {"Ivo", born(1991, 3, 14)},
                                        {"Eva", born(1992, 3, 11)},
                                        {"Lea", born(1993, 3, 12)},
                                        {"Tin", born(1994, 3, 10)}};
    testing::write_birthday_table(people);
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_and_order();
    RecordingListener everything;
    select_birthdays(table, on(2025, 3, 10), 7, everything);
    // Answers yes to shows_upcoming_row until two rows are recorded. Later rows still arrive, with
    // an empty text, and each adds to the recorded rows, so the answer stays no.
    RecordingListener two_rows(2);
    select_birthdays(table, on(2025, 3, 10), 7, two_rows);

    ASSERT_EQ(everything.upcoming_rows, (std::vector<std::string>{"11.03.  Ana (35)", "11.03.  Eva (33)",
                                                                  "12.03.  Lea (32)", "14.03.  Ivo (34)"}));
    EXPECT_EQ(two_rows.upcoming_rows, (std::vector<std::string>{"11.03.  Ana (35)", "11.03.  Eva (33)", "", ""}));
    EXPECT_EQ(two_rows.today_rows, everything.today_rows);
    // Both runs end with KRUG1 at 5, Tin's row and the four upcoming ones, and BRSL at 4: a person
    // whose text is withheld still counts.
    EXPECT_EQ(two_rows.final_counts.KRUG1, everything.final_counts.KRUG1);
    EXPECT_EQ(two_rows.final_counts.BRSL, everything.final_counts.BRSL);
}

INSTANTIATE_TEST_SUITE_P(Cases, BirthdaySelection, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             // GoogleTest wants each name unique and made of letters, digits and
                             // underscores, which the name of a new case has to keep to.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kalendici::reminder
