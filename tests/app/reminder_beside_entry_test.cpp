// The reminder beside the entry mode, as at a login where a terminal keeps `kalendic /U` open:
// the reminder lets the table go before its wait, so the entry mode started while it shows
// opens at once; and it reads the table that the entry mode holds, so that every reminder run
// while people are added and deleted lists everyone, with the right ages, and the person
// being added either whole or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/julian_day.h"
#include "platform/base/local_clock.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/program_end.h"
#include "support/program_run.h"
#include "support/pty_session.h"

namespace kalendici::app {
namespace {

using platform::CivilDate;

constexpr const char* kEntryTitle = "Unos imena i datuma ro";

std::int32_t today_number() {
    const platform::LocalTime now = platform::current_local_time();
    return platform::julian_day(now.year, now.month, now.day);
}

std::string two_digits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number % 100);
    return text;
}

// Someone with a birthday `days_ahead` days after today, reaching `age`, and the text of the
// row the reminder lists them with.
struct Listed {
    kalendici::testing::Person person;
    std::string row;
};

Listed listed(const std::string& name, std::int32_t today, int days_ahead, int age) {
    CivilDate birthday = platform::civil_date(today + days_ahead);
    // Nobody is born on 29 February here: in most years that birthday falls on 28 February.
    if (birthday.month == 2 && birthday.day == 29) birthday = platform::civil_date(today + ++days_ahead);
    const std::string person_text = name + " (" + std::to_string(age) + ")";
    return {{name, platform::julian_day(birthday.year - age, birthday.month, birthday.day)},
            days_ahead == 0 ? person_text
                            : two_digits(birthday.day) + "." + two_digits(birthday.month) + ".  " + person_text};
}

std::vector<Listed> people_of_the_week(std::int32_t today) {
    return {listed("Ana Horvat", today, 0, 46), listed("Ivo Kovac", today, 0, 7), listed("Maja Peric", today, 2, 30),
            listed("Luka Babic", today, 2, 61), listed("Sara Juric", today, 5, 18)};
}

void write_people(const std::vector<Listed>& people) {
    std::vector<kalendici::testing::Person> persons;
    for (const Listed& one : people) persons.push_back(one.person);
    kalendici::testing::write_birthday_table(persons);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

bool on_screen(const platform::PtySession& session, const std::string& text) {
    for (int row = 0; row < session.screen().rows(); ++row)
        if (session.screen().row_text(row).find(text) != std::string::npos) return true;
    return false;
}

TEST(ReminderBesideEntry, TheEntryModeOpensAtOnceWhileTheReminderWaits) {
    const kalendici::testing::InScratchDirectory directory;
    write_people(people_of_the_week(today_number()));
    platform::PtySession reminder(KALENDICI_PROGRAM, {});
    ASSERT_TRUE(reminder.wait_for_text("Kalendici V1.1")) << reminder.output();

    // The reminder waits its 12 seconds; the entry mode does not wait for it.
    platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(entry.wait_for_text(kEntryTitle)) << entry.output();
    EXPECT_TRUE(entry.wait_for_text("Ana Horvat")) << entry.output();
    entry.type("\x1b");
    EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 0)) << entry.output();
    reminder.type(" ");
    EXPECT_TRUE(kalendici::testing::ended_with_status(reminder.wait_end(), 0)) << reminder.output();
    EXPECT_EQ(entry.output().find("zauzet"), std::string::npos) << entry.output();
}

// Adds and deletes in the entry mode on a pseudo-terminal, reminders without a terminal run
// one after the other all the while: each appends in place, each delete writes a new file and
// renames it over the old one.
TEST(ReminderBesideEntry, EveryReminderDuringAddsAndDeletesListsEveryone) {
    constexpr int kRounds = 30;
    constexpr int kReminderStreams = 2;
    const kalendici::testing::InScratchDirectory directory;
    const std::int32_t today = today_number();
    const std::vector<Listed> people = people_of_the_week(today);
    write_people(people);
    const CivilDate date = platform::civil_date(today);
    const int coming_age = 28;  // a leap year, whenever today is 29 February
    const std::string coming_row = "Novi Clan (" + std::to_string(coming_age) + ")";
    const std::string coming_date = two_digits(date.day) + two_digits(date.month) + two_digits(date.year - coming_age);

    platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(entry.wait_for_text("Ana Horvat")) << entry.output();

    struct ReminderRun {
        int status;
        std::string output;
        bool same_day;  // the day did not change while it ran
    };
    std::mutex runs_lock;
    std::vector<ReminderRun> runs;
    std::atomic<bool> done{false};
    std::vector<std::thread> reminders;
    for (int stream = 0; stream < kReminderStreams; ++stream) {
        reminders.emplace_back([&] {
            while (!done) {
                const std::int32_t before = today_number();
                const kalendici::testing::ProgramRun run = kalendici::testing::run_program(KALENDICI_PROGRAM, {});
                const std::lock_guard<std::mutex> hold(runs_lock);
                runs.push_back({run.status, run.output + run.errors, before == today_number()});
            }
        });
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        entry.type("d");
        ASSERT_TRUE(entry.wait_for_text("Dodavanje")) << entry.output();
        // The sixth digit of the date adds the person, without Enter.
        entry.type("novi clan\r" + coming_date);
        ASSERT_TRUE(entry.wait_until([&] { return on_screen(entry, "Novi Clan") && !on_screen(entry, "Dodavanje"); }))
            << entry.output();
        // After the add the list starts at the new person, so the delete takes them.
        entry.type("b");
        ASSERT_TRUE(entry.wait_for_text("Brisanje")) << entry.output();
        entry.type("\x1b[C\r");  // Right to "DA", then Enter
        ASSERT_TRUE(entry.wait_until([&] { return !on_screen(entry, "Novi Clan"); })) << entry.output();
    }
    done = true;
    for (std::thread& stream : reminders) stream.join();
    entry.type("\x1b");
    EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 0)) << entry.output();

    ASSERT_FALSE(runs.empty());
    int with_the_one_coming = 0;
    for (std::size_t number = 0; number < runs.size(); ++number) {
        const ReminderRun& run = runs[number];
        SCOPED_TRACE("reminder " + std::to_string(number + 1) + " of " + std::to_string(runs.size()));
        ASSERT_EQ(run.status, 0) << run.output;
        if (!run.same_day) continue;
        for (const Listed& one : people)
            EXPECT_EQ(occurrences(run.output, one.row), 1u) << one.row << "\n" << run.output;
        const std::size_t coming = occurrences(run.output, coming_row);
        EXPECT_LE(coming, 1u) << run.output;
        with_the_one_coming += static_cast<int>(coming);
        EXPECT_EQ(run.output.find("nitko"), std::string::npos) << run.output;
    }
    RecordProperty("reminders", static_cast<int>(runs.size()));
    RecordProperty("reminders_with_the_one_coming", with_the_one_coming);
}

}  // namespace
}  // namespace kalendici::app
