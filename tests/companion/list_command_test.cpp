// kalendici list as a user and a script meet it: the sentences and the tab-separated lines for
// a day, the people the reminder selects (the birthdays layer's window) in the order of the
// days, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "birthdays/birthday_window.h"
#include "birthdays/dates.h"
#include "platform/base/program_letters.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/program_run.h"

namespace kalendici::companion {
namespace {

using testing::born;
using testing::Person;
using testing::ProgramRun;

// LC_ALL outranks LANG and the other LC_ variables, so the character set a run sees comes from
// this argument and not from the machine's settings. With the default, output can be compared
// directly with the UTF-8 literals below.
ProgramRun run_kalendici(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8") {
    return testing::run_program(KALENDICI_COMPANION, arguments, {"LC_ALL=" + locale});
}

// One run of the list on a table of its own. The people are written in the order given here, which
// matters where several share a day. The arguments follow the word list, and the output must match
// to the last byte.
struct ListCase {
    const char* what;
    std::vector<Person> people;
    std::vector<std::string> arguments;
    std::string output;
};

const Person kAna{"Ana Horvat", born(1980, 12, 26)};
// Names are spelled as the table holds them, with ASCII signs in place of Croatian letters: ~
// comes out as č here, } as ć, @ as Ž and ^ as Č. The expected texts carry the converted names, so
// each case tests the conversion too.
const Person kIvo{"Ivo Kova~", born(1950, 12, 28)};
const Person kMaja{"Maja Peri}", born(1997, 1, 1)};
const Person kLeapling{"Petar Prijestupni", born(2000, 2, 29)};
const Person kTwentyEighth{"Iva Babi}", born(1990, 2, 28)};
const Person kFirstOfMarch{"@eljko ^uli}", born(1985, 3, 1)};

// Ages are those reached on the birthday itself, not on the day asked about: from 2026-12-26,
// Maja's 1 January falls in 2027, and 2027 - 1997 gives 30. She is six days on, so the list
// without a number reaches at least that far, while 6.9 is cut to 6, ends five days on and drops
// her. In the case for 2025-02-28 the table has Iva before Petar, so his place at the front comes
// from the leap day rule and not from the table.
const ListCase kCases[] = {
    {"across the end of the year",
     {kMaja, kIvo, kAna},
     {"--date", "2026-12-26"},
     "Subota, 26. prosinca 2026.\n"
     "Danas rođendan ima Ana Horvat (46).\n"
     "Sljedećih dana rođendan imaju: 28.12. Ivo Kovač (76); 1.1. Maja Perić (30).\n"},
    {"28 February of a common year holds 29 February's people, who come first",
     {kTwentyEighth, kLeapling, kFirstOfMarch},
     {"--date", "2025-02-28"},
     "Petak, 28. veljače 2025.\n"
     "Danas rođendan imaju Petar Prijestupni (25) i Iva Babić (35).\n"
     "Sljedećih dana rođendan ima: 1.3. Željko Čulić (40).\n"},
    {"the days before it count it among the next days",
     {kTwentyEighth, kLeapling, kFirstOfMarch},
     {"--date", "2025-02-26"},
     "Srijeda, 26. veljače 2025.\n"
     "Danas nitko nema rođendan.\n"
     "Sljedećih dana rođendan imaju: 28.2. Petar Prijestupni (25) i Iva Babić (35); 1.3. Željko Čulić (40).\n"},
    {"28 February of a leap year: 29 February comes the next day",
     {kTwentyEighth, kLeapling, kFirstOfMarch},
     {"--date", "2024-02-28"},
     "Srijeda, 28. veljače 2024.\n"
     "Danas rođendan ima Iva Babić (34).\n"
     "Sljedećih dana rođendan imaju: 29.2. Petar Prijestupni (24); 1.3. Željko Čulić (39).\n"},
    {"29 February of a leap year is a day like the others",
     {kTwentyEighth, kLeapling, kFirstOfMarch},
     {"--date", "2024-02-29"},
     "Četvrtak, 29. veljače 2024.\n"
     "Danas rođendan ima Petar Prijestupni (24).\n"
     "Sljedećih dana rođendan ima: 1.3. Željko Čulić (39).\n"},
    {"n = 3 is today and the two days after it",
     {kMaja, kIvo, kAna, {"Tin Novak", born(2001, 12, 31)}, {"Lea Mari}", born(2010, 1, 2)}},
     {"3", "--date", "2026-12-30"},
     "Srijeda, 30. prosinca 2026.\n"
     "Danas nitko nema rođendan.\n"
     "Sljedećih dana rođendan imaju: 31.12. Tin Novak (25); 1.1. Maja Perić (30).\n"},
    {"n = 28 reaches 27 days on, and not 28",
     {{"Dan Dvadeset Sedmi", born(1970, 1, 6)}, {"Dan Dvadeset Osmi", born(1970, 1, 7)}},
     {"--date", "2026-12-10", "28"},
     "Četvrtak, 10. prosinca 2026.\n"
     "Danas nitko nema rođendan.\n"
     "Sljedećih dana rođendan ima: 6.1. Dan Dvadeset Sedmi (57).\n"},
    {"n above 28 is 28",
     {{"Dan Dvadeset Sedmi", born(1970, 1, 6)}, {"Dan Dvadeset Osmi", born(1970, 1, 7)}},
     {"--date", "2026-12-10", "100"},
     "Četvrtak, 10. prosinca 2026.\n"
     "Danas nitko nema rođendan.\n"
     "Sljedećih dana rođendan ima: 6.1. Dan Dvadeset Sedmi (57).\n"},
    {"a fraction of a day is cut",
     {kMaja, kIvo, kAna},
     {"--date", "2026-12-26", "6.9"},
     "Subota, 26. prosinca 2026.\n"
     "Danas rođendan ima Ana Horvat (46).\n"
     "Sljedećih dana rođendan ima: 28.12. Ivo Kovač (76).\n"},
    {"several people on one day",
     {{"A A", born(1990, 5, 2)}, {"B B", born(1991, 5, 1)}, {"C C", born(1992, 5, 1)}, {"D D", born(1993, 5, 1)}},
     {"--date", "2025-05-01"},
     "Četvrtak, 1. svibnja 2025.\n"
     "Danas rođendan imaju B B (34), C C (33) i D D (32).\n"
     "Sljedećih dana rođendan ima: 2.5. A A (35).\n"},
    {"an empty table",
     {},
     {"--date", "2025-05-01"},
     "Četvrtak, 1. svibnja 2025.\n"
     "Danas nitko nema rođendan.\n"
     "Sljedećih dana nitko nema rođendan.\n"},
    {"people without a birth date are nobody's birthday",
     {{"Bez Datuma", 0}},
     {"--date", "2025-05-01"},
     "Četvrtak, 1. svibnja 2025.\n"
     "Danas nitko nema rođendan.\n"
     "Sljedećih dana nitko nema rođendan.\n"},
    {"tab-separated lines in the order of the days",
     {kMaja, kIvo, kAna},
     {"--tsv", "--date", "2026-12-26"},
     "2026-12-26\t0\t46\tAna Horvat\n"
     "2026-12-28\t2\t76\tIvo Kovač\n"
     "2027-01-01\t6\t30\tMaja Perić\n"},
    {"no lines when nobody has a birthday", {kAna}, {"--tsv", "--date", "2026-06-01"}, ""},
};

TEST(ListCommand, SentencesAndLinesForTheDay) {
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case starts in an empty directory and no table is left
        // from the case before. It must come before the table is written, since neither the
        // writing nor the run names a path.
        const testing::InScratchDirectory scratch;
        testing::write_birthday_table(c.people);
        std::vector<std::string> arguments = {"list"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramRun run = run_kalendici(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output, c.output);
    }
}

// Without --date the text depends on the day the test runs, so only its shape is checked. The
// count of lines holds even on 26 December, when Ana moves from the third sentence to the second.
TEST(ListCommand, TodayIsTheClocksDay) {
    const testing::InScratchDirectory scratch;
    testing::write_birthday_table(std::vector<Person>{kAna});
    const ProgramRun run = run_kalendici({"list"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // Three lines: the date, today, the next days.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 3) << run.output;
}

TEST(ListCommand, TheSentencesFollowTheLocalesCharacterSet) {
    const testing::InScratchDirectory scratch;
    testing::write_birthday_table(std::vector<Person>{kIvo});
    const ProgramRun latin2 = run_kalendici({"list", "--date", "2026-12-28"}, "hr_HR.ISO-8859-2");
    EXPECT_EQ(latin2.status, 0);
    // The literals are split after \xF0 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the e of "endan" is one. \xE6 needs no split before "ih", nor \xE8
    // before a space.
    EXPECT_EQ(latin2.output,
              "Ponedjeljak, 28. prosinca 2026.\nDanas ro\xF0"
              "endan ima Ivo Kova\xE8 (76).\n"
              "Sljede\xE6ih dana nitko nema ro\xF0"
              "endan.\n");
    // Scripts read the lines as UTF-8 whatever the locale.
    const ProgramRun lines = run_kalendici({"list", "--tsv", "--date", "2026-12-28"}, "hr_HR.ISO-8859-2");
    EXPECT_EQ(lines.output, "2026-12-28\t0\t76\tIvo Kovač\n");
}

// A list longer than the pieces it is written in comes out whole, in UTF-8 and converted, no
// character cut between two pieces.
TEST(ListCommand, ALongListIsWrittenWhole) {
    const testing::InScratchDirectory scratch;
    std::vector<Person> people;
    std::string today = "Danas rođendan imaju ";
    std::string tomorrow = "Sljedećih dana rođendan imaju: 2.5. ";
    std::string lines;
    // Even numbers have their birthday on 1 May and odd ones on 2 May, so the table alternates
    // between the days while the output must group them. The count 6000 also sets the 5998 below
    // and the ends of both loops over the lines; change them together.
    for (int number = 0; number < 6000; ++number) {
        const bool on_the_day = number % 2 == 0;
        const std::string digits = std::to_string(number);
        // The doubled backslash is a single one in the table and stands for Đ. Each name has four
        // letters that take two bytes in UTF-8, and the growing number shifts their positions,
        // which gives a cut between pieces many chances to hit one.
        people.push_back({"^edomir \\ur|evi} " + digits, born(1950 + number % 50, 5, on_the_day ? 1 : 2)});
        std::string& sentence = on_the_day ? today : tomorrow;
        // Numbers 0 and 1 open their sentences and take no separator. 5998 and 5999 close them and
        // are joined with " i ", the rest with a comma. For number 51 the birth year is 1951,
        // which gives the age 74.
        if (number > 1) sentence += number >= 5998 ? " i " : ", ";
        sentence += "Čedomir Đurđević " + digits + " (" + std::to_string(2025 - 1950 - number % 50) + ")";
    }
    // Two passes, since the lines go by day first and keep the order of the table within a day.
    for (int number = 0; number < 6000; number += 2)
        lines += "2025-05-01\t0\t" + std::to_string(2025 - 1950 - number % 50) + "\tČedomir Đurđević " +
                 std::to_string(number) + "\n";
    for (int number = 1; number < 6000; number += 2)
        lines += "2025-05-02\t1\t" + std::to_string(2025 - 1950 - number % 50) + "\tČedomir Đurđević " +
                 std::to_string(number) + "\n";
    testing::write_birthday_table(people);
    const std::string expected = "Četvrtak, 1. svibnja 2025.\n" + today + ".\n" + tomorrow + ".\n";
    // Stops the test if the text shrinks to 131072 bytes or less, as a short list would pass
    // without proving anything about the joins between pieces.
    ASSERT_GT(expected.size(), 2u * 65536);

    const ProgramRun utf8 = run_kalendici({"list", "--date", "2025-05-01"});
    EXPECT_EQ(utf8.status, 0);
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not two texts of well
    // over 100000 bytes.
    EXPECT_TRUE(utf8.output == expected) << utf8.output.size() << " bytes, not " << expected.size();

    std::string latin2 = expected;
    // These pairs cover every letter beyond ASCII in the expected text; a name with another such
    // letter needs its pair here. The replaced bytes can't be matched again, because the UTF-8
    // forms searched for begin with \xC4, which is none of the new bytes.
    for (const auto& [letter, byte] : std::vector<std::pair<std::string, std::string>>{
             {"Č", "\xC8"}, {"č", "\xE8"}, {"ć", "\xE6"}, {"Đ", "\xD0"}, {"đ", "\xF0"}})
        for (std::size_t at = latin2.find(letter); at != std::string::npos; at = latin2.find(letter, at + 1))
            latin2.replace(at, letter.size(), byte);
    const ProgramRun converted = run_kalendici({"list", "--date", "2025-05-01"}, "hr_HR.ISO-8859-2");
    EXPECT_EQ(converted.status, 0);
    EXPECT_TRUE(converted.output == latin2) << converted.output.size() << " bytes, not " << latin2.size();

    const ProgramRun tab_separated = run_kalendici({"list", "--tsv", "--date", "2025-05-01"});
    EXPECT_EQ(tab_separated.status, 0);
    EXPECT_TRUE(tab_separated.output == lines) << tab_separated.output.size() << " bytes, not " << lines.size();
}

// The message is kept without the "kalendici: " in front and the line end, which the test adds.
// Status 2 goes with arguments that can't be used, 1 with a table that isn't there.
struct Refusal {
    std::vector<std::string> arguments;
    int status;
    std::string message;
};

TEST(ListCommand, WhatItRefuses) {
    // 2025-02-29 has the right form but is no day of the calendar, while 1.5.2025 has the wrong
    // form; both get the same message. No table exists in any of these runs, so the cases with
    // status 2 also show that bad arguments are reported ahead of a missing table.
    const Refusal refusals[] = {
        {{"list", "3", "4"}, 2, "kalendici list ne prima argument 4"},
        {{"list", "--date", "2025-02-29"}, 2, "opcija --date traži datum GGGG-MM-DD, a ne 2025-02-29"},
        {{"list", "--date", "1.5.2025"}, 2, "opcija --date traži datum GGGG-MM-DD, a ne 1.5.2025"},
        {{"list", "--tsv=yes"}, 2, "opcija --tsv ne prima vrijednost"},
        {{"list", "--table", "absent.dbf"}, 1, "absent.dbf ne postoji"},
        {{"list"}, 1, "Kalendic.dbf ne postoji"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(::testing::PrintToString(refusal.arguments));
        const testing::InScratchDirectory scratch;
        const ProgramRun run = run_kalendici(refusal.arguments);
        EXPECT_EQ(run.status, refusal.status);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "kalendici: " + refusal.message + "\n");
        // A table is never made.
        EXPECT_TRUE(testing::directory_entries(scratch.path()).empty());
    }
}

// Each person of a list as one line: the day of the birthday, days from today, age, name.
std::string row_of(const birthdays::Birthday& birthday) {
    // Must stay the same, byte for byte, as a line of list --tsv, for example 2026-12-28, 2, 76
    // and Ivo Kovač with tabs between them.
    return birthdays::iso_date_text(birthday.day) + '\t' + std::to_string(birthday.days_from_today) + '\t' +
           std::to_string(birthday.age) + '\t' + platform::utf8_of_program_text(birthday.name) + '\n';
}

// The people of the reminder's window, in the order of the days.
std::string window_rows(const birthdays::BirthdayTable& table, const platform::CivilDate& today, int whole_days) {
    const birthdays::BirthdayWindow window(table, today, whole_days);
    std::vector<birthdays::Birthday> people;
    for (std::size_t place = 0; place < window.size(); ++place) people.push_back(window[place]);
    // The sort has to be stable: people on the same day keep the order the window gives them, and
    // the program's output is compared in that order too.
    std::stable_sort(people.begin(), people.end(),
                     [](const auto& a, const auto& b) { return a.days_from_today < b.days_from_today; });
    std::string rows;
    for (const birthdays::Birthday& person : people) rows += row_of(person);
    return rows;
}

// Every day of a leap and a common year, with people on every day and month (29 February in
// leap and common years of birth included), several on some, some without a birth date.
TEST(ListCommand, TheReminderSelectsTheSamePeopleOnEveryDayOf2024And2025) {
    const testing::InScratchDirectory scratch;
    // A fixed seed gives the same table on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(2025);
    std::uniform_int_distribution<int> year(1930, 2020);
    std::vector<Person> people;
    // 2000 is a leap year, so the walk over its 366 day numbers includes 29 February.
    for (std::int32_t day = born(2000, 1, 1); day <= born(2000, 12, 31); ++day) {
        const platform::CivilDate date = platform::civil_date(day);
        // The first person of 29 February needs a leap year of birth: 1960 plus 4 times 0 to 9
        // gives 1960 to 1996, all of them leap years.
        const int birth_year =
            date.month == 2 && date.day == 29 ? 1960 + 4 * static_cast<int>(people.size() % 10) : year(random);
        // The number in the name is the person's place in the table, so names are unique and a
        // swapped pair shows in the comparison.
        people.push_back({"Osoba " + std::to_string(people.size()), born(birth_year, date.month, date.day)});
        if (day % 5 == 0)
            people.push_back(
                {"Druga Osoba " + std::to_string(people.size()), born(year(random), date.month, date.day)});
        // A date of 0 means no birth date. These people must appear in no window.
        if (day % 40 == 0) people.push_back({"Bez Datuma " + std::to_string(people.size()), 0});
    }
    testing::write_birthday_table(people);
    // Opened once and used for all the expected rows, while each run of the program reads the same
    // file for itself.
    const birthdays::BirthdayTable table = birthdays::BirthdayTable::open_file(birthdays::kTableFileName);

    for (std::int32_t day = born(2024, 1, 1); day <= born(2025, 12, 31); ++day) {
        const platform::CivilDate today = platform::civil_date(day);
        // 28 is the longest list the program gives, as the case with 100 shows. With 731 days this
        // makes 2193 runs.
        for (const int whole_days : {3, 7, 28}) {
            const ProgramRun run =
                run_kalendici({"list", std::to_string(whole_days), "--tsv", "--date", birthdays::iso_date_text(today)});
            ASSERT_EQ(run.status, 0) << run.errors;
            // ASSERT ends the test at the first day that differs, where EXPECT could repeat one
            // fault over thousands of runs. The message names the day and the length to try by
            // hand.
            ASSERT_EQ(run.output, window_rows(table, today, whole_days))
                << birthdays::iso_date_text(today) << ", " << whole_days << " days";
        }
    }
}

}  // namespace
}  // namespace kalendici::companion
