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
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"
#include "support/birthday_file.h"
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

// Runs `body` in a child that writes its lines to the descriptor it is given, kills the child
// after `delay`, and answers what it wrote; a child that ended otherwise than by the kill fails.
std::string lines_of_killed_child(std::chrono::microseconds delay, const std::function<void(int fd)>& body) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        try {
            body(pipe_fds[1]);
        } catch (...) {
        }
        ::_exit(2);  // only a kill may end the child
    }
    ::close(pipe_fds[1]);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    std::string lines;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        lines.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) ADD_FAILURE() << "the child stopped by itself";
    return lines;
}

// The four other dBASE readers read the same people as we do.
void expect_peers_agree(const std::string& when) {
    const std::string ours = kalendici::testing::our_view();
    const auto theirs = kalendici::testing::peer_views();
    for (std::size_t i = 0; i < theirs.size(); ++i)
        ASSERT_EQ(theirs[i], ours) << kalendici::testing::kPeerReaders[i] << " " << when;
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
        const unsigned child_seed = static_cast<unsigned>(random());
        const std::string lines = lines_of_killed_child(std::chrono::microseconds(random() % 30'000),
                                                        [&](int fd) { writer(fd, child_seed, ledger.highest + 1); });
        if (HasFatalFailure()) return;
        ledger.read(lines);
        ledger.check_and_settle(round);
        if (HasFatalFailure()) return;
        if (compare_peers) expect_peers_agree("after kill " + std::to_string(round));
        if (HasFatalFailure()) return;
        // No copy of a pack cut short is left beside the table once it is open again.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
}

// An import: many people added and the birth dates of the table's first people changed, in one
// change. Each import adds kImported people numbered on from `first` and gives the first
// kRedated records of the file the date that the import's first number stands for.
constexpr int kImported = 1000;
constexpr std::uint32_t kRedated = 50;
std::int32_t redate_of(int first) { return platform::julian_day(1900, 1, 1) + first % 40000; }

// Imports the people from `first` on into the table of the current directory; `before` is
// called once the changes are gathered, just before they are made.
template <class Before>
void import_people(int first, Before&& before) {
    BirthdayTable table = BirthdayTable::open_and_order();
    BirthdayChanges changes(table);
    for (int number = first; number < first + kImported; ++number)
        changes.add({name_of(number), birth_date_of(number)});
    for (std::uint32_t record = 1; record <= kRedated; ++record) changes.give_birth_date({record}, redate_of(first));
    before();
    table.apply(changes);
}

// Imports the people from `first` on, then waits to be killed: "I n" before the import, "i n"
// once it has returned.
void importer(int fd, int first) {
    import_people(first, [&] { announce(fd, 'I', first); });
    announce(fd, 'i', first);
    for (;;) ::pause();
}

// How long an import into a copy of the table takes here, from the open to the end: under the
// sanitizers, or on a busy machine, many times as long as otherwise.
std::chrono::microseconds import_duration() {
    fs::create_directory("measure");
    fs::copy_file(std::string(kTableFileName), fs::path("measure") / kTableFileName);
    const auto started = std::chrono::steady_clock::now();
    {
        const kalendici::testing::InDirectory in_copy("measure");
        import_people(1'000'000, [] {});
    }
    const auto took = std::chrono::steady_clock::now() - started;
    fs::remove_all("measure");
    return std::chrono::duration_cast<std::chrono::microseconds>(took);
}

TEST(CrashSafety, AnImportKilledAtAnyMomentLeavesTheOldTableOrTheNewOneWithEveryPerson) {
    kalendici::testing::InScratchDirectory directory;
    constexpr int kStart = 2000;
    kalendici::testing::write_numbered_people(kStart);
    // The batches whose import returned, by their first numbers; and the people of the table.
    std::set<int> imported;
    int next_first = kStart + 1;
    int last_redate = 0;  // the first number of the import whose dates the first records hold
    int finished = 0;     // rounds whose import returned before the kill
    int before = 0;       // rounds killed before their import began

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const bool compare_peers = kalendici::testing::peer_readers_installed();
    if (!compare_peers) ADD_FAILURE() << "the peer readers are not installed: only our view is checked";
    // The kills land before an import, within it and after it: over twice as long as one takes,
    // and at least 8 ms.
    const long long kill_range = std::max<long long>(8'000, import_duration().count() * 2);
    for (std::size_t round = 1; round <= 40; ++round) {
        SCOPED_TRACE("after kill " + std::to_string(round));
        const std::string lines = lines_of_killed_child(std::chrono::microseconds(random() % kill_range),
                                                        [&](int fd) { importer(fd, next_first); });
        if (HasFatalFailure()) return;
        if (lines.find('i') != std::string::npos) ++finished;
        if (lines.find('I') == std::string::npos) ++before;

        std::set<int> uncertain;
        std::istringstream in(lines);
        char what;
        for (int first; in >> what >> first;) {
            if (what == 'I') uncertain.insert(first);
            if (what == 'i') {
                uncertain.erase(first);
                imported.insert(first);
            }
            next_first = std::max(next_first, first + kImported);
        }
        ASSERT_LE(uncertain.size(), 1u);

        // Every record whole; the numbers beyond the start those of whole imports only.
        const long people = BirthdayTable::open_and_order().size();
        const platform::DbfTable table =
            platform::DbfTable::open(std::string(kTableFileName), platform::TableAccess::read_only);
        const int name_field = table.field_number("IME");
        const int date_field = table.field_number("DATUM");
        std::map<int, int> of_batch;  // first number of a batch -> its people found
        for (std::uint32_t r = 1; r <= table.record_count(); ++r) {
            ASSERT_FALSE(table.is_deleted(r));
            const std::string name(table.bytes(r, name_field));
            const int number = std::stoi(name.substr(6));
            ASSERT_EQ(name, (name_of(number) + std::string(kNameWidth, ' ')).substr(0, kNameWidth));
            if (r <= kRedated) continue;
            ASSERT_EQ(table.date(r, date_field), birth_date_of(number)) << name;
            if (number > kStart) ++of_batch[kStart + 1 + (number - kStart - 1) / kImported * kImported];
        }
        for (const auto& [first, found] : of_batch) {
            ASSERT_EQ(found, kImported) << "a part of the import from " << first;
            ASSERT_TRUE(imported.count(first) || uncertain.count(first)) << "an import nobody made: " << first;
        }
        for (const int first : imported) ASSERT_TRUE(of_batch.count(first)) << "lost the import from " << first;
        if (!uncertain.empty() && of_batch.count(*uncertain.begin())) imported.insert(*uncertain.begin());
        if (!imported.empty()) last_redate = *imported.rbegin();
        for (std::uint32_t r = 1; r <= kRedated; ++r) {
            const std::string name(table.bytes(r, name_field));
            const std::int32_t expected =
                last_redate == 0 ? birth_date_of(std::stoi(name.substr(6))) : redate_of(last_redate);
            ASSERT_EQ(table.date(r, date_field), expected) << "record " << r;
        }
        ASSERT_EQ(static_cast<std::size_t>(people), kStart + imported.size() * kImported);

        if (compare_peers) expect_peers_agree("");
        if (HasFatalFailure()) return;
        // No new file of an import cut short is left beside the table once it is open again.
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
    // Some kills land before the import and some after it; the rest within it.
    EXPECT_GT(finished, 0) << "no import ever finished before its kill";
    EXPECT_LT(finished + before, 40) << "no kill landed within an import";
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
