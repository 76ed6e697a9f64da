// kalendici notify against a real notification server: dunst on the test's own session bus
// and display. The notification dunst keeps is read back from its history; a click on it is
// dunst's own action; and what happens without a bus or a server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/eventually.h"
#include "support/notification_session.h"
#include "support/program_run.h"

namespace kalendici::companion {
namespace {

namespace fs = std::filesystem;
using testing::born;
using testing::NotificationSession;
using testing::Person;
using testing::ProgramRun;

// The names use the table's 7-bit letters, } for ć and ~ for č: Kova~i} is expected as Kovačić in
// the body. The records stand out of date order, so the notification has to sort them: Ana, Ivo,
// Maja.
const std::vector<Person> kPeople = {
    {"Maja Peri}", born(1997, 1, 1)},
    {"Ivo Kova~i}", born(1950, 12, 28)},
    {"Ana Horvat", born(1980, 12, 26)},
    {"Tin Novak", born(2001, 6, 1)},  // outside the window
};
// Late December, so the window runs over the new year: Maja's 1 January is six days ahead, in
// 2027, and must come after Ivo's 28 December. The tests pass this day through --date, so their
// results do not change with the clock.
const std::string kDay = "2026-12-26";

// Runs the program to its end. By default it is the built one, which has no kalendic beside it;
// the tests of a click pass the copy from InstalledPrograms instead.
ProgramRun run_kalendici(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const fs::path& program = KALENDICI_COMPANION) {
    std::vector<std::string> variables = {"LC_ALL=C.UTF-8"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    return testing::run_program(program.string(), arguments, variables);
}

// The session, or the test failed with what its server said.
#define START_SESSION(session, server)                                \
    NotificationSession session(NotificationSession::Server::server); \
    if (!session.ready()) FAIL() << session.fault();

// kalendici as it is installed, beside kalendic: here a stand-in that says in `started` how it
// was started (tests/app/desktop_stand_in.sh). A click on the notification starts kalendic.
struct InstalledPrograms {
    explicit InstalledPrograms(const fs::path& place) : companion(place / "kalendici"), started(place / "started") {
        fs::create_directory(place);
        fs::copy_file(KALENDICI_COMPANION, companion);
        fs::copy_file(KALENDICI_STAND_IN, place / "kalendic");
        fs::permissions(place / "kalendic", fs::perms::owner_all);
    }
    std::string started_variable() const { return "KALENDICI_STARTED=" + started.string(); }

    fs::path companion;
    fs::path started;
};

std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// kalendici notify started in the background; answers once its notification is on screen,
// with the command seen waiting for a click on it.
std::future<ProgramRun> notifying_on_screen(const NotificationSession& session, const InstalledPrograms& installed,
                                            const std::vector<std::string>& arguments) {
    // arguments is copied because the thread outlives this call and the caller's temporary list.
    // session and installed are held by reference, so both must live until the future is done; the
    // tests declare them before it.
    auto notifying = std::async(std::launch::async, [&session, &installed, arguments] {
        return run_kalendici(arguments, {session.bus_variable(), installed.started_variable()}, installed.companion);
    });
    // EXPECT and not ASSERT, as the fatal form returns without a value and does not compile here.
    // The count must be exactly one, so nothing else may be on screen when this is called.
    EXPECT_TRUE(testing::eventually([&] { return session.count("displayed") == 1; }));
    // A timeout is the wanted result: 300 ms after the notification appeared the command is still
    // running, so it is waiting for the click or the close.
    EXPECT_EQ(notifying.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    return notifying;
}

TEST(NotifyCommand, TheBirthdaysAsOneNotificationThatStaysUntilClosed) {
    const testing::InScratchDirectory scratch;
    std::vector<Person> people = kPeople;
    // A name is text, never markup.
    people.push_back({"Lea <b>&", born(1990, 12, 30)});
    testing::write_birthday_table(people);
    const InstalledPrograms installed(scratch.path() / "bin");
    START_SESSION(session, dunst);

    auto notifying = notifying_on_screen(session, installed, {"notify", "--date", kDay});
    // Closing without a click has to end the wait. It comes before get(), which blocks until the
    // command is done, and before history(), as dunst keeps a notification there once it is
    // closed.
    ASSERT_EQ(session.dunstctl("close").status, 0);
    const ProgramRun run = notifying.get();
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(fs::exists(installed.started));

    const std::vector<NotificationSession::Shown> shown = session.history();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].application, "Kalendici");
    EXPECT_EQ(shown[0].summary, "Rođendani");
    // Ages are those reached on the coming birthday: Ana 2026 - 1980 = 46, but Maja 2027 - 1997 =
    // 30, because hers falls in the next year. Tin, born in June, is absent. The markup characters
    // in Lea's name arrive as entities.
    EXPECT_EQ(shown[0].body,
              "Ana Horvat (46), danas\nIvo Kovačić (76), 28.12.\nLea &lt;b&gt;&amp; (36), 30.12.\n"
              "Maja Perić (30), 1.1.");
}

TEST(NotifyCommand, AClickOpensTheEntryModeInItsWindowOnTheSameTable) {
    const testing::InScratchDirectory scratch;
    const InstalledPrograms installed(scratch.path() / "bin");
    fs::create_directory("table");
    {
        // This scope has to close before the command runs, since the --table path below is
        // relative to the scratch directory and not to table/.
        const testing::InDirectory in_table("table");
        testing::write_birthday_table(kPeople);
    }
    START_SESSION(session, dunst);

    auto notifying =
        notifying_on_screen(session, installed, {"--table", "table/Kalendic.dbf", "notify", "--date", kDay});
    ASSERT_EQ(session.dunstctl("action 0").status, 0);
    const ProgramRun run = notifying.get();
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // The line holds the table's directory in absolute form, though the command got a relative
    // path. It is read after get(), when the command has ended.
    EXPECT_EQ(text_of(installed.started), "kalendic " + (scratch.path() / "table").string() + " //GUI /U\n");
}

// Where kalendic would not open the table, or is not there, a click has nothing to open: the
// notification comes without it, and the command ends at once.
TEST(NotifyCommand, NoClickWhereTheWindowWouldNotOpenTheTable) {
    const testing::InScratchDirectory scratch;
    const InstalledPrograms installed(scratch.path() / "bin");
    testing::write_birthday_table(kPeople);
    fs::rename("Kalendic.dbf", "Rodjendani.dbf");
    START_SESSION(session, dunst);
    const struct {
        const char* what;
        fs::path program;
    } cases[] = {{"a table of another name", installed.companion},
                 {"no kalendic beside kalendici", KALENDICI_COMPANION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called directly and not in the background, so a command that waited for a click would
        // hold the test here.
        const ProgramRun run = run_kalendici({"--table", "Rodjendani.dbf", "notify", "--date", kDay},
                                             {session.bus_variable(), installed.started_variable()}, c.program);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(session.count("displayed"), 1);
        // The action is asked for all the same; with none offered nothing may start, which the
        // missing started file confirms after the loop.
        ASSERT_EQ(session.dunstctl("action 0").status, 0);
        // Clears the screen for the next pass, which again expects exactly one notification
        // displayed, and leaves this one in the history, two by the end.
        ASSERT_EQ(session.dunstctl("close-all").status, 0);
    }
    EXPECT_FALSE(fs::exists(installed.started));
    EXPECT_EQ(session.history().size(), 2u);
}

TEST(NotifyCommand, PastTwentyLinesThePeopleAreCounted) {
    const testing::InScratchDirectory scratch;
    std::vector<Person> people;
    std::string lines;
    // All 25 share one birthday, so the expected body also fixes the order among equals: as
    // written in the table, with Osoba 2 before Osoba 10, which sorting by name would reverse.
    // Born in 1990, each turns 36 on kDay.
    for (int number = 1; number <= 25; ++number) {
        people.push_back({"Osoba " + std::to_string(number), born(1990, 12, 26)});
        if (number <= 20) lines += "Osoba " + std::to_string(number) + " (36), danas\n";
    }
    testing::write_birthday_table(people);
    START_SESSION(session, dunst);
    // Without kalendic beside it, the command shows the notification and ends.
    const ProgramRun run = run_kalendici({"notify", "--date", kDay}, {session.bus_variable()});
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(session.dunstctl("close").status, 0);
    const std::vector<NotificationSession::Shown> shown = session.history();
    ASSERT_EQ(shown.size(), 1u);
    // Twenty full lines, each with its line break, then the count of the rest: 25 - 20 = 5.
    EXPECT_EQ(shown[0].body, lines + "… i još 5");
}

TEST(NotifyCommand, NothingWhenNobodyHasABirthdayUnlessAlways) {
    const testing::InScratchDirectory scratch;
    testing::write_birthday_table(kPeople);
    START_SESSION(session, dunst);

    // From 1 March the nearest birthday is Tin's on 1 June, 92 days off, so the window holds
    // nobody.
    const ProgramRun quiet = run_kalendici({"notify", "--date", "2026-03-01"}, {session.bus_variable()});
    EXPECT_EQ(quiet.status, 0) << quiet.errors;
    EXPECT_EQ(quiet.errors, "");
    EXPECT_EQ(session.count("displayed"), 0);
    EXPECT_EQ(session.count("history"), 0);

    // Nothing to tell needs no bus.
    const ProgramRun busless =
        run_kalendici({"notify", "--date", "2026-03-01"}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
    EXPECT_EQ(busless.status, 0) << busless.errors;

    auto notifying = std::async(std::launch::async, [&] {
        return run_kalendici({"notify", "--always", "--date", "2026-03-01"}, {session.bus_variable()});
    });
    ASSERT_TRUE(testing::eventually([&] { return session.count("displayed") == 1; }));
    ASSERT_EQ(session.dunstctl("close").status, 0);
    EXPECT_EQ(notifying.get().status, 0);
    const std::vector<NotificationSession::Shown> shown = session.history();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "Ni danas ni sljedećih dana nitko nema rođendan.");
}

TEST(NotifyCommand, AServerThatGoesAwayEndsTheWait) {
    const testing::InScratchDirectory scratch;
    testing::write_birthday_table(kPeople);
    const InstalledPrograms installed(scratch.path() / "bin");
    START_SESSION(session, dunst);
    auto notifying = notifying_on_screen(session, installed, {"notify", "--date", kDay});
    session.stop_server();
    // Twenty seconds is the upper limit; wait_for returns as soon as the command ends. Status 0 is
    // expected, as the notification had already been shown.
    ASSERT_EQ(notifying.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const ProgramRun run = notifying.get();
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(NotifyCommand, ABusWithoutANotificationServerIsStatusOneWithAMessage) {
    const testing::InScratchDirectory scratch;
    testing::write_birthday_table(kPeople);
    START_SESSION(session, none);
    const ProgramRun run = run_kalendici({"notify", "--date", kDay}, {session.bus_variable()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    // rfind with position 0 can match only at the very start, so this compares the beginning of
    // the message and leaves open the detail after the bracket.
    EXPECT_EQ(run.errors.rfind("kalendici: obavijest se ne može pokazati: nijedan poslužitelj obavijesti ne "
                               "odgovara (",
                               0),
              0u)
        << run.errors;
}

// A call that must fail. In the cases below status 1 goes with something missing when the command
// runs, a bus or a table, and status 2 with arguments that cannot be accepted.
struct Refusal {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string message_start;
    // One case puts /usr/bin/env here, and its arguments then begin with env's own: -u takes the
    // bus address out of the environment before kalendici starts, even if the test itself has one.
    std::string program = KALENDICI_COMPANION;
};

TEST(NotifyCommand, WhatItRefuses) {
    const testing::InScratchDirectory scratch;
    testing::write_birthday_table(kPeople);
    fs::create_directory("runtime");
    // The directory exists but holds no socket, so an address pointing into it is well formed and
    // fails only on connecting.
    const std::string runtime = (scratch.path() / "runtime").string();
    const Refusal refusals[] = {
        {"no session bus at the address given",
         {"notify", "--date", kDay},
         {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus"},
         1,
         "kalendici: obavijest se ne može pokazati: nema sesijske sabirnice D-Bus ("},
        // Without an address the bus is $XDG_RUNTIME_DIR/bus.
        {"no address and no bus in the runtime directory",
         {"-u", "DBUS_SESSION_BUS_ADDRESS", KALENDICI_COMPANION, "notify", "--date", kDay},
         {"XDG_RUNTIME_DIR=" + runtime},
         1,
         "kalendici: obavijest se ne može pokazati: nema sesijske sabirnice D-Bus (",
         "/usr/bin/env"},
        {"a table that is not there", {"--table", "missing.dbf", "notify"}, {}, 1, "kalendici: missing.dbf ne postoji"},
        {"two window lengths", {"notify", "7", "8"}, {}, 2, "kalendici: kalendici notify ne prima argument 8"},
        {"a day that is not one", {"notify", "--date", "2026-02-30"}, {}, 2, "kalendici: opcija --date traži datum"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const ProgramRun run = run_kalendici(refusal.arguments, refusal.environment, refusal.program);
        EXPECT_EQ(run.status, refusal.status);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.rfind(refusal.message_start, 0), 0u) << run.errors;
    }
}

}  // namespace
}  // namespace kalendici::companion
