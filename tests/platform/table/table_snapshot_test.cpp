// A snapshot reads a table that a writer holds, without its lock: whatever the writer is doing
// meanwhile (appending in place, packing to a new file renamed over the old one), every
// snapshot is a whole table, as it stood before a change or after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/table/dbf_table.h"
#include "support/current_directory.h"

namespace kalendici::platform {
namespace {

const std::array<FieldSpec, 2> kFields = {{{"NAME", 'C', 12, 0}, {"BORN", 'D', 8, 0}}};
constexpr int kName = 0;
constexpr const char* kFile = "t.dbf";
constexpr std::string_view kComing = "Coming";

std::string stable_name(std::uint32_t number) { return "P" + std::to_string(number); }

void append_name(DbfTable& table, std::string_view name) {
    const std::array<FieldValue, 2> values = {{{kName, std::string(name)}, {1, std::int32_t{2451000}}}};
    table.append(values);
}

// A table of `count` people, P0 onwards, written in one go.
void write_people(std::uint32_t count) {
    std::vector<std::vector<FieldValue>> records;
    for (std::uint32_t number = 0; number < count; ++number) records.push_back({{kName, stable_name(number)}});
    DbfTable::create(kFile, kFields, records);
}

std::string trimmed(std::string_view text) {
    std::string name(text);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The names of the live records in the order of the file.
std::vector<std::string> live_names(const DbfTable& table) {
    const DbfTable::RecordArea area = table.records();
    const std::size_t offset = table.field_offset(kName);
    std::vector<std::string> names;
    for (std::uint32_t at = 0; at < area.count; ++at) {
        const char* record = area.first + std::size_t{at} * area.record_length;
        if (!DbfTable::RecordArea::is_deleted(record)) names.push_back(trimmed(std::string_view(record + offset, 12)));
    }
    return names;
}

TEST(Snapshot, ReadsATableThatAWriterHoldsAndKeepsNoWriterOut) {
    const kalendici::testing::InScratchDirectory directory;
    write_people(2);
    DbfTable writer = DbfTable::open(kFile);
    // A reader under the shared lock is kept out, as before; a snapshot reads it.
    EXPECT_THROW(DbfTable::open(kFile, TableAccess::read_only), TableError);
    DbfTable snapshot = DbfTable::open(kFile, TableAccess::snapshot);
    EXPECT_EQ(live_names(snapshot), (std::vector<std::string>{"P0", "P1"}));
    // It holds no lock: the writer goes on writing, and the snapshot keeps what it read.
    append_name(writer, kComing);
    EXPECT_EQ(live_names(snapshot), (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(live_names(DbfTable::open(kFile, TableAccess::snapshot)),
              (std::vector<std::string>{"P0", "P1", std::string(kComing)}));
    EXPECT_THROW(append_name(snapshot, "Never"), std::logic_error);
}

TEST(Snapshot, WhereNobodyWritesItTakesTheSharedLock) {
    const kalendici::testing::InScratchDirectory directory;
    write_people(1);
    const DbfTable snapshot = DbfTable::open(kFile, TableAccess::snapshot);
    try {
        DbfTable::open(kFile);
        ADD_FAILURE() << "a writer opened the table while a snapshot held it";
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "t.dbf je zauzet: koristi ga drugi program");
    }
    EXPECT_NO_THROW(DbfTable::open(kFile, TableAccess::read_only));
}

// A writer in another process adds a person and removes them again, over and over: an append
// in place (three steps) and a removal by a new file renamed over the old one. Every snapshot
// taken meanwhile holds each of the others, in their order, and the one coming either whole or
// not at all. A table of 1 MiB and more is mapped rather than read.
TEST(Snapshot, EverySnapshotDuringAppendsAndRemovalsIsAWholeTable) {
    struct SizeCase {
        const char* what;
        std::uint32_t people;
        int rounds;
    };
    const SizeCase cases[] = {{"read", 40, 300}, {"mapped", 45'000, 40}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const kalendici::testing::InScratchDirectory directory;
        write_people(c.people);
        int opened[2];
        ASSERT_EQ(::pipe(opened), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            try {
                DbfTable table = DbfTable::open(kFile);
                ::close(opened[1]);
                for (int round = 0; round < c.rounds; ++round) {
                    append_name(table, kComing);
                    table.remove_current();
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ASSERT_GT(writer, 0);
        // The snapshots begin once the writer holds the table: the end of the pipe says so.
        ::close(opened[1]);
        char byte;
        ASSERT_EQ(::read(opened[0], &byte, 1), 0);
        ::close(opened[0]);
        int snapshots = 0;
        int with_the_one_coming = 0;
        int status = 0;
        bool whole = true;
        while (whole && ::waitpid(writer, &status, WNOHANG) == 0) {
            std::vector<std::string> names;
            try {
                names = live_names(DbfTable::open(kFile, TableAccess::snapshot));
            } catch (const TableError& e) {
                ADD_FAILURE() << "snapshot " << snapshots << ": " << e.what();
                whole = false;
                break;
            }
            ++snapshots;
            if (names.size() == c.people + 1 && names.back() == kComing) {
                ++with_the_one_coming;
                names.pop_back();
            }
            whole = names.size() == c.people && names.front() == stable_name(0) &&
                    names.back() == stable_name(c.people - 1) && names[c.people / 2] == stable_name(c.people / 2);
            EXPECT_TRUE(whole) << "snapshot " << snapshots << " holds " << names.size() << " people";
        }
        if (!whole) {
            ::kill(writer, SIGKILL);
            ::waitpid(writer, &status, 0);
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed: " << status;
        EXPECT_GT(snapshots, 0);
        RecordProperty(std::string(c.what) + "_snapshots", snapshots);
        RecordProperty(std::string(c.what) + "_with_the_one_coming", with_the_one_coming);
    }
}

}  // namespace
}  // namespace kalendici::platform
