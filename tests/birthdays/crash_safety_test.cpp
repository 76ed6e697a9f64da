// A writer killed at any moment, or stopped by a full disk, leaves a table that opens, passes
// the checks, and holds every person whose add had returned and no half person; and every
// other dBASE reader sees the same people in it as we do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"
#include "support/child_process.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/peer_readers.h"

namespace kalendici::birthdays {
namespace {

namespace fs = std::filesystem;

// Each person's date follows from the name, so a record mixing two people shows.
std::int32_t birth_date_of(int number) {
    return platform::julian_day(1920 + number % 90, 1 + number % 12, 1 + number % 28);
}
std::string name_of(int number) { return "Osoba " + std::to_string(number); }

// What the writer says on its pipe, one line each: "A n" before adding person n, "a n" once
// the add has returned, "D n" before deleting, "d n" once the delete has returned.
void announce(int fd, char what, int number) {
    std::string line(1, what);
    line.append(" ").append(std::to_string(number)).append("\n");
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
}

// Adds and deletes people until it is killed (or the disk is full).
int writer(int fd, unsigned seed, int first_number) {
    std::mt19937 random(seed);
    BirthdayTable table = BirthdayTable::open_and_order();
    for (int number = first_number;; ++number) {
        if (random() % 4 == 0 && table.size() > 0) {
            table.go_first();
            table.skip(static_cast<long>(random() % static_cast<unsigned long>(table.size())));
            const int victim = std::stoi(table.current().name.substr(6));
            announce(fd, 'D', victim);
            table.remove_current();
            announce(fd, 'd', victim);
        } else {
            announce(fd, 'A', number);
            table.add({name_of(number), birth_date_of(number)});
            announce(fd, 'a', number);
        }
    }
}

// What the parent knows of the people from the writer's lines.
struct Ledger {
    std::set<int> present;    // added, not deleted
    std::set<int> uncertain;  // an add or a delete that had not returned
    std::set<int> marked;     // left marked deleted by a delete cut short, awaiting a pack
    int highest = 0;          // the highest number the writers used
    void read(const std::string& lines) {
        std::istringstream in(lines);
        char what;
        for (int number; in >> what >> number;) {
            highest = std::max(highest, number);
            if (what == 'A' || what == 'D') uncertain.insert(number);
            if (what == 'a') present.insert(number);
            if (what == 'd') present.erase(number);
            if (what == 'a' || what == 'd') uncertain.erase(number);
        }
    }
    // Checks the table against what is known, record by record as the engine reads the file,
    // once the table has been opened as the program opens it; afterwards the file's word
    // settles the rest.
    void check_and_settle(std::size_t round) {
        SCOPED_TRACE("after kill " + std::to_string(round));
        const long people = BirthdayTable::open_and_order().size();
        const platform::DbfTable table =
            platform::DbfTable::open(std::string(kTableFileName), platform::TableAccess::read_only);
        const int name_field = table.field_number("IME");
        const int date_field = table.field_number("DATUM");
        std::set<int> found;
        std::set<int> now_marked;
        for (std::uint32_t r = 1; r <= table.record_count(); ++r) {
            const std::string name(table.bytes(r, name_field));
            ASSERT_EQ(name.rfind("Osoba ", 0), 0u) << name;
            const int number = std::stoi(name.substr(6));
            ASSERT_EQ(name, (name_of(number) + std::string(kNameWidth, ' ')).substr(0, kNameWidth));
            ASSERT_EQ(table.date(r, date_field), birth_date_of(number)) << name;
            // A delete cut short between its mark and its pack leaves the person marked: out
            // of the order, and gone with the next pack.
            if (table.is_deleted(r)) {
                ASSERT_TRUE(uncertain.count(number) || marked.count(number))
                    << "marked, but not being deleted: " << name;
                now_marked.insert(number);
                continue;
            }
            ASSERT_TRUE(present.count(number) || uncertain.count(number)) << "unknown: " << name;
            ASSERT_TRUE(found.insert(number).second) << "twice: " << name;
        }
        ASSERT_EQ(static_cast<std::size_t>(people), found.size());
        for (const int number : present) {
            ASSERT_TRUE(found.count(number) || uncertain.count(number)) << "lost " << number;
        }
        present = found;
        marked = now_marked;
        uncertain.clear();
    }
};

TEST(CrashSafety, AWriterKilledAtAnyMomentLosesNothingThatWasDone) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    {
        BirthdayTable table = BirthdayTable::open_and_order();
        table.remove_current();  // the seed: every record here is ours
        for (int number = 1; number <= 300; ++number) table.add({name_of(number), birth_date_of(number)});
    }
    Ledger ledger;
    for (int n = 1; n <= 300; ++n) ledger.present.insert(n);
    ledger.highest = 300;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const bool compare_peers = kalendici::testing::peer_readers_installed();
    if (!compare_peers) ADD_FAILURE() << "the peer readers are not installed: only our view is checked";
    for (std::size_t round = 1; round <= 300; ++round) {
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const unsigned child_seed = static_cast<unsigned>(random());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe_fds[0]);
            try {
                writer(pipe_fds[1], child_seed, ledger.highest + 1);
            } catch (...) {
            }
            ::_exit(2);  // only a kill may end the writer
        }
        ::close(pipe_fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        ::kill(pid, SIGKILL);
        std::string lines;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
            lines.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(pipe_fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        ledger.read(lines);
        ledger.check_and_settle(round);
        if (HasFatalFailure()) return;
        if (compare_peers) {
            const std::string ours = kalendici::testing::our_view();
            const auto theirs = kalendici::testing::peer_views();
            for (std::size_t i = 0; i < theirs.size(); ++i)
                ASSERT_EQ(theirs[i], ours) << kalendici::testing::kPeerReaders[i] << " after kill " << round;
        }
        // No copy of a pack cut short is left beside the table once it is open again.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
}

TEST(CrashSafety, AFullDiskStopsTheWriterAndKeepsEveryPerson) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    BirthdayTable::open_and_order().remove_current();  // the seed: every record here is ours
    const auto room = fs::file_size("Kalendic.dbf") + 40 * 45;
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const auto outcome = kalendici::testing::run_in_child([&](std::string& report) {
        ::close(pipe_fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {room, room};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writer(pipe_fds[1], 7, 1);
        } catch (const platform::TableError& e) {
            report = e.what();
            return 0;
        }
        return 1;
    });
    ::close(pipe_fds[1]);
    std::string lines;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
        lines.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_fds[0]);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_NE(outcome.output.find("Kalendic.dbf se ne može"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("File too large"), std::string::npos) << outcome.output;

    Ledger ledger;
    ledger.read(lines);
    ledger.check_and_settle(0);
    EXPECT_GT(ledger.present.size(), 20u);
}

}  // namespace
}  // namespace kalendici::birthdays
