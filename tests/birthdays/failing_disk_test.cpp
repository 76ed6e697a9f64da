// A disk that fails at any write, flush or rename of a change leaves a table that every reader
// reads, as the old table or the new one, and the message says which. Each change runs in
// tests/app/table_change_driver under tests/support/failing_disk.c, which fails the n-th such
// call with EIO or ENOSPC (that one only; every one from then on; or every write from then on,
// the rest going through), for n = 1, 2, ... until the change goes through; after each run we
// and python3-dbfread, python3-dbf, GDAL and shapelib read the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/peer_readers.h"
#include "support/table_files.h"

namespace kalendici::birthdays {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::read_bytes;
using kalendici::testing::run_command;

// The table every change starts from: five people, and between them a record marked deleted.
const std::vector<std::string> kPeople = {
    "Ana Horvat|1980-03-15",  "Branko Babi}|1975-01-09", "Cvita Mari}|1990-12-24",
    "Dario Novak|1968-07-07", "Ema Juri}|2001-05-30",
};

std::string lines(const std::vector<std::string>& people) {
    std::string text;
    for (const std::string& person : people) text.append(person).append("\n");
    return text;
}

// Writes the starting table with python3-dbf, then marks its third record deleted and dates it
// 1 January 2001, so that every change writes the header's date too.
std::string starting_table() {
    std::vector<std::string> records = kPeople;
    records.insert(records.begin() + 2, "Obrisana Osoba|1950-02-02");
    kalendici::testing::write_bytes("people.txt", lines(records));
    const auto made =
        run_command(kalendici::testing::system_python() + " " KALENDICI_SOURCE_DIR
                                                          "/tests/birthdays/peer_tables.py write dbf Kalendic.dbf "
                                                          "< people.txt");
    EXPECT_EQ(made.status, 0) << made.output;
    fs::remove("people.txt");
    std::string bytes = read_bytes("Kalendic.dbf");
    const std::size_t header = kalendici::testing::little_endian(bytes, 8, 2);
    const std::size_t record = kalendici::testing::little_endian(bytes, 10, 2);
    bytes[header + 2 * record] = '*';
    bytes.replace(1, 3, {101, 1, 1});
    fs::remove("Kalendic.dbf");
    return bytes;
}

struct Change {
    const char* name;  // as the driver knows it
    std::vector<std::string> after;
    bool creating = false;  // of a table that does not exist before
};

const Change kChanges[] = {
    {"add",
     {"Ana Horvat|1980-03-15", "Branko Babi}|1975-01-09", "Cvita Mari}|1990-12-24", "Dario Novak|1968-07-07",
      "Ema Juri}|2001-05-30", "Novi Unos|1990-07-07"}},
    {"delete", {"Ana Horvat|1980-03-15", "Cvita Mari}|1990-12-24", "Dario Novak|1968-07-07", "Ema Juri}|2001-05-30"}},
    {"pack", kPeople},
    {"rename",
     {"Drukcije Ime|1980-03-15", "Branko Babi}|1975-01-09", "Cvita Mari}|1990-12-24", "Dario Novak|1968-07-07",
      "Ema Juri}|2001-05-30"}},
    {"mark", {"Branko Babi}|1975-01-09", "Cvita Mari}|1990-12-24", "Dario Novak|1968-07-07", "Ema Juri}|2001-05-30"}},
    {"create", {"Ivan Primjeric|1969-05-31"}, true},
    // An import: people added and a birth date given, at once.
    {"import",
     {"Ana Horvat|1981-04-16", "Branko Babi}|1975-01-09", "Cvita Mari}|1990-12-24", "Dario Novak|1968-07-07",
      "Ema Juri}|2001-05-30", "Novi Unos|1990-07-07", "Druga Osoba|1985-11-11"}},
    {"import-new", {"Novi Unos|1990-07-07", "Druga Osoba|1985-11-11"}, true},
};

// What a message says of the table: still the old one, or the new one that may not be on disk.
enum class Said { unchanged, made_not_on_disk, neither };

Said said_by(const std::string& message) {
    const bool unchanged = message.find("tablica je nepromijenjena") != std::string::npos ||
                           message.find("se ne može stvoriti:") != std::string::npos;
    const bool made = message.find("promjena je zapisana, ali možda nije spremljena na disk") != std::string::npos ||
                      message.find("je stvoren, ali možda nije spremljen na disk") != std::string::npos;
    return unchanged == made ? Said::neither : unchanged ? Said::unchanged : Said::made_not_on_disk;
}

// What we and every peer read of the table, or "(no table)"; the peers' readings are kept by
// the file's bytes, which many runs leave alike.
std::string reading_of_the_table() {
    if (!fs::exists("Kalendic.dbf")) return "(no table)";
    static std::map<std::string, std::string> known;
    const std::string bytes = read_bytes("Kalendic.dbf");
    if (const auto found = known.find(bytes); found != known.end()) return found->second;
    std::string ours;
    try {
        ours = kalendici::testing::our_view();
    } catch (const std::exception& e) {
        ours = std::string("(we cannot read it: ") + e.what() + ")";
    }
    const auto theirs = kalendici::testing::peer_views();
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (theirs[i] != ours)
            return known[bytes] = std::string(kalendici::testing::kPeerReaders[i]) + " reads otherwise:\n" + theirs[i] +
                                  "than we do:\n" + ours;
    }
    return known[bytes] = ours;
}

struct Failure {
    const char* what;
    const char* environment;
    bool passing;  // one call fails, the rest go through: the old table comes back byte for byte
};

const Failure kFailures[] = {
    {"at", "KALENDICI_FAIL_ONWARD=0 KALENDICI_FAIL_WRITES=0", true},
    {"from", "KALENDICI_FAIL_ONWARD=1 KALENDICI_FAIL_WRITES=0", false},
    {"writes from", "KALENDICI_FAIL_ONWARD=1 KALENDICI_FAIL_WRITES=1", false},
};

TEST(FailingDisk, EveryFailureLeavesTheOldTableOrTheNewOneAsTheMessageSays) {
    if (!kalendici::testing::peer_readers_installed()) GTEST_SKIP() << "the four peer readers are not installed";
    kalendici::testing::InScratchDirectory directory;
    const std::string start = starting_table();
    fs::create_directory("run");
    const kalendici::testing::InDirectory in_run("run");
    for (const Change& change : kChanges) {
        const bool creating = change.creating;
        const std::string old_reading = creating ? "(no table)" : lines(kPeople);
        const std::string new_reading = lines(change.after);
        for (const char* error : {"EIO", "ENOSPC"}) {
            for (const Failure& failure : kFailures) {
                bool done = false;
                for (int call = 1; call <= 40 && !done; ++call) {
                    SCOPED_TRACE(std::string(change.name) + ", " + error + " " + failure.what + " call " +
                                 std::to_string(call));
                    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
                    if (!creating) kalendici::testing::write_bytes("Kalendic.dbf", start);
                    const auto run =
                        run_command("env LD_PRELOAD=" KALENDICI_FAILING_DISK
                                    " ASAN_OPTIONS=verify_asan_link_order=0 "
                                    "KALENDICI_FAIL_CALL=" +
                                    std::to_string(call) + " KALENDICI_FAIL_ERROR=" + error + " " +
                                    failure.environment + " " KALENDICI_TABLE_CHANGE_DRIVER " " + change.name + " .");
                    const std::string reading = reading_of_the_table();
                    if (run.status == 0) {
                        EXPECT_EQ(run.output, "ok\n");
                        EXPECT_EQ(reading, new_reading) << "the change went through";
                        done = true;
                    } else {
                        ASSERT_EQ(run.status, 1) << run.output;
                        const std::string reason = std::strerror(std::string(error) == "EIO" ? EIO : ENOSPC);
                        EXPECT_NE(run.output.find(": " + reason + "\n"), std::string::npos) << run.output;
                        switch (said_by(run.output)) {
                            case Said::unchanged:
                                EXPECT_EQ(reading, old_reading) << run.output;
                                if (failure.passing && !creating) {
                                    EXPECT_EQ(read_bytes("Kalendic.dbf"), start) << run.output;
                                }
                                break;
                            case Said::made_not_on_disk: EXPECT_EQ(reading, new_reading) << run.output; break;
                            case Said::neither: ADD_FAILURE() << "the message says no outcome: " << run.output;
                        }
                    }
                    // Nothing is left beside the table: no new file of a rewrite cut short.
                    EXPECT_EQ(kalendici::testing::directory_entries("."), fs::exists("Kalendic.dbf")
                                                                              ? std::vector<std::string>{"Kalendic.dbf"}
                                                                              : std::vector<std::string>{});
                }
                EXPECT_TRUE(done) << change.name << ": the change never went through";
            }
        }
    }
}

}  // namespace
}  // namespace kalendici::birthdays
