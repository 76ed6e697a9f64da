#include "platform/table/dbf_table.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/julian_day.h"
#include "support/child_process.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::platform {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::directory_entries;
using kalendici::testing::HoldingChild;
using kalendici::testing::little_endian;
using kalendici::testing::read_bytes;
using kalendici::testing::run_in_child;
using kalendici::testing::write_bytes;

// A table with a field of each type: records of 1 + 10 + 8 + 5 + 1 bytes.
const std::array<FieldSpec, 4> kFields = {{
    {"name", 'C', 10, 0},
    {"Born", 'D', 8, 0},
    {"SCORE", 'N', 5, 1},
    {"OK", 'L', 1, 0},
}};
constexpr std::size_t kHeaderLength = 32 + 4 * 32 + 1;
constexpr std::size_t kRecordLength = 25;
constexpr int kName = 0;
constexpr int kBorn = 1;
constexpr int kScore = 2;

// The clocks of the tests: a day that is not today, so a date taken from the system clock shows.
LocalTime on_4_march_1999() { return {1999, 3, 4, 4, 23, 59, 59}; }
LocalTime on_1_january_2031() { return {2031, 1, 1, 3, 0, 0, 0}; }

std::string name_at(const DbfTable& table) { return std::string(table.bytes(kName)); }

std::string padded(std::string text, std::size_t width = 10) {
    text.resize(width, ' ');
    return text;
}

void add(DbfTable& table, const std::string& name, std::int32_t born = 0) {
    const std::array<FieldValue, 2> values = {{{kName, name}, {kBorn, born}}};
    table.append(values);
}

// An empty table's bytes with `count` records named N0, N1, ... after its header.
std::string with_records(std::string table, std::uint32_t count) {
    table.pop_back();
    for (std::uint32_t r = 0; r < count; ++r)
        table += " " + padded("N" + std::to_string(r)) + "19690531" + "     " + " ";
    table += '\x1A';
    for (int i = 0; i < 4; ++i) table[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return table;
}

// The names in walking order.
std::vector<std::string> walk(DbfTable& table) {
    std::vector<std::string> names;
    for (table.go_top(); !table.eof(); table.skip()) {
        std::string name = name_at(table);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { DbfTable::create(file_, kFields, on_4_march_1999); }

    // A table holding these names, closed again.
    void fill(std::initializer_list<const char*> names) {
        DbfTable table = DbfTable::open(file_);
        for (const char* name : names) add(table, name);
    }

    kalendici::testing::InScratchDirectory directory_;
    const fs::path file_ = "t.dbf";
};

TEST_F(TableTest, CreateWritesTheDbaseIIILayout) {
    const std::string b = read_bytes(file_);
    ASSERT_EQ(b.size(), kHeaderLength + 1);
    EXPECT_EQ(b[0], '\x03');
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 99);  // the year less 1900
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(little_endian(b, 4, 4), 0u);
    EXPECT_EQ(little_endian(b, 8, 2), kHeaderLength);
    EXPECT_EQ(little_endian(b, 10, 2), kRecordLength);
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    const std::array<std::string, 4> names = {"NAME", "BORN", "SCORE", "OK"};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const std::string d = b.substr(32 + 32 * i, 32);
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(d.substr(0, 11), names[i] + std::string(11 - names[i].size(), '\0'));
        EXPECT_EQ(d[11], kFields[i].type);
        EXPECT_EQ(d.substr(12, 4), std::string(4, '\0'));
        EXPECT_EQ(d[16], kFields[i].width);
        EXPECT_EQ(d[17], kFields[i].decimals);
        EXPECT_EQ(d.substr(18), std::string(14, '\0'));
    }
    EXPECT_EQ(b[kHeaderLength - 1], '\x0D');
    EXPECT_EQ(b[kHeaderLength], '\x1A');
}

TEST_F(TableTest, EveryChangeDatesTheHeaderByTheTableClock) {
    const auto header_date = [&] { return read_bytes(file_).substr(1, 3); };
    const std::string new_year_2031 = {'\x83', '\x01', '\x01'};  // 131 = 2031 - 1900
    {
        DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_1_january_2031);
        add(table, "A");
        EXPECT_EQ(header_date(), new_year_2031) << "append";
    }
    {
        DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_4_march_1999);
        table.go_top();
        table.replace({kName, std::string("B")});
        EXPECT_EQ(header_date(), std::string("\x63\x03\x04")) << "replace";
    }
    {
        DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_1_january_2031);
        table.go_top();
        table.mark_deleted();
        EXPECT_EQ(header_date(), new_year_2031) << "mark deleted";
    }
    DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_4_march_1999);
    table.pack();
    EXPECT_EQ(header_date(), std::string("\x63\x03\x04")) << "pack";
}

TEST_F(TableTest, CreateNeverReplacesAFile) {
    const std::string before = read_bytes(file_);
    try {
        DbfTable::create(file_, kFields);
        FAIL() << "created over an existing file";
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "t.dbf već postoji");
    }
    EXPECT_EQ(read_bytes(file_), before);
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});
}

TEST_F(TableTest, CreateRefusesFieldListsThatNoTableCanHold) {
    const std::vector<std::vector<FieldSpec>> bad = {
        {},
        {{"ELEVENCHARS", 'C', 10, 0}},
        {{"1ST", 'C', 10, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'C', 255, 0}},
        {{"A", 'D', 10, 0}},
        {{"A", 'L', 2, 0}},
        {{"A", 'M', 10, 0}},
        {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}},
    };
    for (const auto& fields : bad) {
        EXPECT_THROW(DbfTable::create("bad.dbf", fields), std::invalid_argument);
        EXPECT_FALSE(fs::exists("bad.dbf"));
    }
}

TEST_F(TableTest, AnEmptyTableIsAtBothEnds) {
    DbfTable table = DbfTable::open(file_);
    table.go_top();
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.record_number(), 1u);
    table.skip(-1);
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(name_at(table), padded(""));
    EXPECT_EQ(table.date(kBorn), 0);
}

TEST_F(TableTest, NavigationStopsAtBothEndsAndShowsABlankRecordPastTheLast) {
    fill({"A", "B", "C"});
    DbfTable table = DbfTable::open(file_);
    table.go_top();
    EXPECT_EQ(table.record_number(), 1u);
    EXPECT_FALSE(table.bof());
    table.skip(-1);
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.record_number(), 1u);
    table.skip();
    EXPECT_FALSE(table.bof());
    EXPECT_EQ(table.record_number(), 2u);
    table.skip(5);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.record_number(), 4u);
    EXPECT_EQ(table.index_position(), 3u);
    EXPECT_EQ(name_at(table), padded(""));
    EXPECT_EQ(table.bytes(kScore), "     ");
    table.skip(-1);
    EXPECT_EQ(name_at(table), padded("C"));
    table.go_to(2);
    EXPECT_EQ(name_at(table), padded("B"));
    EXPECT_EQ(table.index_position(), 1u);
    for (const std::uint32_t outside : {0u, 4u, 100u}) {
        table.go_to(outside);
        EXPECT_TRUE(table.eof());
    }
    table.go_bottom();
    EXPECT_EQ(name_at(table), padded("C"));
    table.skip(-10);
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(name_at(table), padded("A"));
    EXPECT_TRUE(table.locate([&] { return name_at(table) == padded("B"); }));
    EXPECT_EQ(table.record_number(), 2u);
    EXPECT_FALSE(table.locate([] { return false; }));
    EXPECT_TRUE(table.eof());
    int evaluated = 0;
    table.evaluate([&] { ++evaluated; }, [&] { return name_at(table) != padded("B"); });
    EXPECT_EQ(evaluated, 2);
    EXPECT_TRUE(table.eof());
}

int first_letter(std::string_view stored_name) { return stored_name[0] - 'A'; }

TEST_F(TableTest, TheIndexIsStableAndKeptCurrent) {
    fill({"B1", "A1", "B2", "A2", "C1"});
    DbfTable table = DbfTable::open(file_);
    table.build_index(kName, first_letter, 26);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A2", "B1", "B2", "C1"}));

    // An appended record follows the records of its key.
    add(table, "B3");
    EXPECT_EQ(table.record_number(), 6u);
    EXPECT_EQ(table.index_position(), 4u);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3", "C1"}));

    // A changed key moves the record after the records of its new key; an unchanged key
    // leaves it where it is.
    table.go_to(1);  // B1
    table.replace({kName, std::string("C0")});
    EXPECT_EQ(table.record_number(), 1u);
    EXPECT_EQ(table.index_position(), 5u);
    table.go_to(4);  // A2
    table.replace({kName, std::string("A9")});
    EXPECT_EQ(table.index_position(), 1u);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A9", "B2", "B3", "C1", "C0"}));

    // Pack rebuilds the order: equal keys in their new record order.
    table.go_to(3);  // B2
    table.mark_deleted();
    table.pack();
    EXPECT_EQ(table.record_count(), 5u);
    EXPECT_EQ(table.index_position(), 0u);
    EXPECT_EQ(table.record_number(), 2u);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A9", "B3", "C0", "C1"}));

    EXPECT_THROW(table.build_index(kName, first_letter, 2), std::out_of_range);
}

TEST_F(TableTest, AppendAndReplaceReachTheFileBeforeTheyReturn) {
    DbfTable table = DbfTable::open(file_);
    const std::int32_t born = julian_day(1969, 5, 31);
    add(table, "Ivan", born);
    std::string b = read_bytes(file_);  // the table is still open
    ASSERT_EQ(b.size(), kHeaderLength + kRecordLength + 1);
    EXPECT_EQ(little_endian(b, 4, 4), 1u);
    EXPECT_EQ(b.substr(kHeaderLength, kRecordLength), " " + padded("Ivan") + "19690531" + "     " + " ");
    EXPECT_EQ(b.back(), '\x1A');
    EXPECT_EQ(table.date(kBorn), born);

    table.replace({kName, std::string("Ana Marija Horvat")});
    table.replace({kBorn, 0});
    table.replace({kScore, std::string("12.5")});
    b = read_bytes(file_);
    EXPECT_EQ(b.substr(kHeaderLength, kRecordLength), " " + std::string("Ana Marija") + "        " + "12.5 " + " ");
    EXPECT_EQ(b.size(), kHeaderLength + kRecordLength + 1);
}

// A table of a megabyte and more is mapped from the file rather than read, and is made
// writable only at its first change; the order of more than half a million records lies in
// memory of its own, aligned to huge pages. Every kind of change must still reach the file and
// the table in memory alike.
TEST_F(TableTest, ALargeTableTakesEveryKindOfChange) {
    constexpr std::uint32_t kRecords = 600'000;
    std::string b = read_bytes(file_);
    b.pop_back();
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        char name[11];
        std::snprintf(name, sizeof name, "%c%06u", 'A' + static_cast<int>(r % 3), r);
        b += " " + padded(name) + "19690531" + "     " + " ";
    }
    b += '\x1A';
    for (int i = 0; i < 4; ++i) b[4 + static_cast<std::size_t>(i)] = static_cast<char>((kRecords >> (8 * i)) & 0xFF);
    write_bytes(file_, b);

    DbfTable table = DbfTable::open(file_);
    table.build_index(kName, first_letter, 26);
    EXPECT_EQ(name_at(table), padded("A000000"));
    table.replace({kName, std::string("C-first")});  // from the first key to the last
    const std::string on_disk = read_bytes(file_);
    EXPECT_EQ(on_disk.substr(kHeaderLength, kRecordLength), " " + padded("C-first") + "19690531" + "     " + " ");
    EXPECT_EQ(table.index_position(), kRecords - 1) << "last among the C names";
    EXPECT_EQ(name_at(table), padded("C-first"));

    table.go_top();
    EXPECT_EQ(name_at(table), padded("A000003"));
    table.mark_deleted();
    add(table, "B-added");
    EXPECT_EQ(table.record_count(), kRecords + 1);
    table.pack();
    EXPECT_EQ(table.record_count(), kRecords);
    table.close();

    DbfTable reopened = DbfTable::open(file_);
    reopened.build_index(kName, first_letter, 26);
    const std::vector<std::string> names = walk(reopened);
    ASSERT_EQ(names.size(), kRecords);
    EXPECT_EQ(names.front(), "A000006");
    EXPECT_EQ(std::count(names.begin(), names.end(), "A000003"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "B-added"), 1);
    const auto first_c = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'C'; });
    ASSERT_NE(first_c, names.end());
    EXPECT_EQ(*first_c, "C-first") << "the first record now heads the C names";
}

// A mapped table whose file another program cuts short: the pages past its new end can no
// longer be read (SIGBUS). The read that meets them finds zeros instead, and the engine's next
// call says that the table was changed by another program; nothing is written.
TEST_F(TableTest, AMappedTableCutShortByAnotherProgramIsRefusedAtTheNextCall) {
    constexpr std::uint32_t kRecords = 60'000;  // 1.5 MB: mapped
    const std::string b = with_records(read_bytes(file_), kRecords);
    write_bytes(file_, b);
    const auto outcome = run_in_child([&](std::string& report) {
        DbfTable table = DbfTable::open(file_);
        table.go_to(kRecords);
        if (name_at(table) != padded("N" + std::to_string(kRecords - 1))) return 2;
        if (::truncate(file_.c_str(), 100) != 0) return 3;
        const DbfTable::RecordArea area = table.records();
        if (area.first[std::size_t{kRecords - 1} * area.record_length + 1] != '\0') return 4;
        for (const auto& call : std::vector<std::function<void()>>{[&] { table.go_top(); }, [&] { add(table, "X"); },
                                                                   [&] { table.bytes(1, kName); }}) {
            try {
                call();
                return 5;
            } catch (const TableError& e) {
                report += std::string(e.what()) + "\n";
            }
        }
        return 0;
    });
    EXPECT_EQ(outcome.exit_code, 0) << "-1: ended by a signal";
    const std::string changed =
        "t.dbf je promijenio drugi program dok je bio otvoren ovdje: ništa nije zapisano, tablica je kakvu ju je on "
        "ostavio\n";
    EXPECT_EQ(outcome.output, changed + changed + changed);
    EXPECT_EQ(fs::file_size(file_), 100u);
}

// A table opened only to be read is mapped from its first page on, so even a small one cut
// short under it is refused like a large one; a writer holds a small table in memory of its own
// and still reads what it read.
TEST_F(TableTest, ASmallTableIsMappedForAReaderAndReadForAWriter) {
    constexpr std::uint32_t kRecords = 400;  // 10 KB
    const std::string b = with_records(read_bytes(file_), kRecords);
    const struct {
        TableAccess access;
        bool refused;
    } cases[] = {{TableAccess::read_only, true}, {TableAccess::read_write, false}};
    for (const auto& c : cases) {
        write_bytes(file_, b);
        const auto outcome = run_in_child([&](std::string& report) {
            DbfTable table = DbfTable::open(file_, c.access);
            if (::truncate(file_.c_str(), 100) != 0) return 3;
            const DbfTable::RecordArea area = table.records();
            report += area.first[std::size_t{kRecords - 1} * area.record_length + 1];
            try {
                table.go_to(kRecords);
                report += name_at(table);
            } catch (const TableError&) {
                report += "refused";
            }
            return 0;
        });
        EXPECT_EQ(outcome.exit_code, 0) << "-1: ended by a signal";
        const std::string last = padded("N" + std::to_string(kRecords - 1));
        EXPECT_EQ(outcome.output, c.refused ? std::string(1, '\0') + "refused" : "N" + last)
            << (c.access == TableAccess::read_only ? "read only" : "read and write");
    }
}

// With the engine's handler in place, a SIGBUS of another mapping, or one sent by a process,
// ends the process as it did without it (by the signal; under AddressSanitizer, by its report).
TEST_F(TableTest, ASigbusOutsideTheTablesEndsTheProgramAsBefore) {
    std::string b = read_bytes(file_);
    b.pop_back();
    b.append(std::size_t{60'000} * kRecordLength, ' ');
    b += '\x1A';
    b[4] = '\x60';  // 60,000 records: mapped
    b[5] = '\xEA';
    write_bytes(file_, b);
    // How a child ends: by its signal, or its exit status (negative).
    const auto end_of = [&](bool table_open, void (*fault)()) {
        const pid_t child = ::fork();
        if (child == 0) {
            std::optional<DbfTable> table;
            if (table_open) table.emplace(DbfTable::open(file_));
            if (table_open && table->record_count() != 60'000) ::_exit(2);
            fault();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
    };
    const auto another_mapping_cut_short = [] {
        kalendici::testing::write_bytes("other", std::string(3 * 4096, 'x'));
        const int fd = ::open("other", O_RDONLY);
        const auto* other = static_cast<const volatile char*>(::mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0));
        if (::truncate("other", 10) == 0) static_cast<void>(other[2 * 4096]);
    };
    const auto raised = [] { ::raise(SIGBUS); };
    for (void (*fault)() : {+another_mapping_cut_short, +raised}) {
        const int without_the_engine = end_of(false, fault);
        EXPECT_NE(without_the_engine, 0);
        EXPECT_EQ(end_of(true, fault), without_the_engine);
    }
}

// The address space the process holds now, in bytes.
std::uint64_t address_space_in_use() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// A table larger than the memory the process may have is refused with a message that names
// it, not std::bad_alloc: when it is opened, and when its order is built.
TEST_F(TableTest, ATableTooLargeForTheMemoryIsRefusedByName) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than a limit can allow";
#endif
    struct MemoryCase {
        const char* what;
        std::uint32_t records;
        std::uint64_t room;  // address space left to the process beyond what it holds
        void (*use)(DbfTable&);
        const char* refused_by;  // "open" or "use"
    };
    constexpr std::uint64_t kMegabyte = 1 << 20;
    const MemoryCase cases[] = {
        {"opening 2 GB in 1 GB", 80'000'000, 1024 * kMegabyte, [](DbfTable&) {}, "open"},
        // 4,000,000 records: 100 MB mapped, and 24 MB for the order (keys of 8 MB, record
        // numbers of 16 MB), of which 4 MB are left.
        {"ordering 100 MB, mapped", 4'000'000, 104 * kMegabyte,
         [](DbfTable& t) {
             t.build_index(
                 kName, [](std::string_view) { return 0; }, 1);
         },
         "use"},
    };
    const std::string header = read_bytes(file_).substr(0, kHeaderLength);
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = header;
        for (int i = 0; i < 4; ++i)
            b[4 + static_cast<std::size_t>(i)] = static_cast<char>((c.records >> (8 * i)) & 0xFF);
        write_bytes(file_, b);
        fs::resize_file(file_, kHeaderLength + std::uint64_t{c.records} * kRecordLength + 1);
        const auto outcome = run_in_child([&](std::string& report) {
            const rlim_t most = address_space_in_use() + c.room;
            const rlimit limit = {most, most};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
            std::optional<DbfTable> table;
            try {
                table.emplace(DbfTable::open(file_));
                c.use(*table);
            } catch (const TableError& e) {
                report = (table ? "use: " : "open: ") + std::string(e.what());
                return 0;
            }
            return 1;
        });
        EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
        EXPECT_EQ(outcome.output, std::string(c.refused_by) + ": t.dbf se ne može učitati: nema dovoljno memorije");
    }
}

TEST_F(TableTest, BytesOfTheRecordAreKeptAsTheyAre) {
    fill({"x"});
    std::string b = read_bytes(file_);
    const std::string stored =
        " \x8E\xE6\xC6\xFF"
        "abcdef"
        "00000000"
        "  7.5"
        "T";
    b.replace(kHeaderLength, kRecordLength, stored);
    write_bytes(file_, b);
    DbfTable table = DbfTable::open(file_);
    table.go_top();
    EXPECT_EQ(table.bytes(kName), stored.substr(1, 10));
    EXPECT_EQ(table.date(kBorn), 0);
    add(table, "y");
    table.go_to(1);
    table.replace({kScore, std::string("  8.5")});
    table.go_to(2);
    table.mark_deleted();
    table.pack();
    std::string expected = stored;
    expected.replace(19, 5, "  8.5");
    EXPECT_EQ(read_bytes(file_).substr(kHeaderLength, kRecordLength), expected);
}

TEST_F(TableTest, DateFieldsHoldYYYYMMDDOrReadAsEmpty) {
    struct DateCase {
        const char* stored;
        std::int32_t date;
    };
    const DateCase cases[] = {
        {"19690531", julian_day(1969, 5, 31)},
        {"20000229", julian_day(2000, 2, 29)},
        {"00010101", julian_day(1, 1, 1)},
        {"        ", 0},
        {"00000000", 0},
        {"19000229", 0},
        {"19691301", 0},
        {"19690532", 0},
        {"1969 531", 0},
        {"31.05.69", 0},
    };
    DbfTable table = DbfTable::open(file_);
    for (const DateCase& c : cases) {
        const std::array<FieldValue, 1> values = {{{kBorn, std::string(c.stored)}}};
        table.append(values);
        EXPECT_EQ(table.date(kBorn), c.date) << c.stored;
        EXPECT_EQ(table.bytes(kBorn), c.stored);
    }
    const std::array<FieldValue, 1> too_early = {{{kBorn, 1}}};  // about 4713 BC
    EXPECT_THROW(table.append(too_early), TableError);
    EXPECT_THROW(table.replace({kName, 1}), std::invalid_argument);
}

TEST_F(TableTest, PackWritesANewFileAndKeepsWhatTheHeaderHolds) {
    fill({"A", "B", "C"});
    std::string b = read_bytes(file_);
    b[29] = '\x57';  // a language-driver byte
    write_bytes(file_, b);
    ::chmod(file_.c_str(), 0640);
    struct stat before {};
    ::stat(file_.c_str(), &before);

    DbfTable table = DbfTable::open(file_);
    table.go_to(2);
    table.mark_deleted();
    EXPECT_TRUE(table.is_deleted(2));
    table.pack();
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A", "C"}));

    const std::string after = read_bytes(file_);
    std::string expected = b.substr(0, kHeaderLength) + b.substr(kHeaderLength, kRecordLength) +
                           b.substr(kHeaderLength + 2 * kRecordLength, kRecordLength) + "\x1A";
    expected.replace(1, 7, after.substr(1, 7));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(little_endian(after, 4, 4), 2u);
    struct stat packed {};
    ::stat(file_.c_str(), &packed);
    EXPECT_NE(packed.st_ino, before.st_ino);
    EXPECT_EQ(packed.st_mode & 07777, 0640u);
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});

    // The new file is locked as the old one was.
    HoldingChild second([&] { return DbfTable::open(file_).is_open(); });
    EXPECT_FALSE(second.held());
}

// Many records appended and changed at once go to a new file, which keeps what the header
// holds, the records marked deleted and the fields that were not changed; the order is built
// again, and a batch with nothing in it writes nothing.
TEST_F(TableTest, ChangesOfManyRecordsGoToANewFileAtOnce) {
    fill({"B1", "A1", "C1"});
    std::string b = read_bytes(file_);
    b[29] = '\x57';                                     // a language-driver byte
    b[kHeaderLength + 2 * kRecordLength] = '*';         // C1, marked deleted by another program
    b.replace(kHeaderLength + 1 + 10 + 8, 5, " 7.5 ");  // A1's score
    write_bytes(file_, b);
    struct stat before {};
    ::stat(file_.c_str(), &before);

    DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_1_january_2031);
    table.build_index(kName, first_letter, 26);
    DbfTable::Changes nothing = table.changes();
    table.apply(nothing);
    EXPECT_EQ(read_bytes(file_), b);

    DbfTable::Changes changes = table.changes();
    const std::array<FieldValue, 2> added_first = {{{kName, std::string("A0")}, {kBorn, julian_day(1980, 5, 17)}}};
    const std::array<FieldValue, 1> added_second = {{{kName, std::string("B0")}}};
    changes.append(added_first);
    changes.append(added_second);
    changes.replace(2, {kBorn, julian_day(1975, 1, 9)});  // A1: its score stays
    changes.replace(1, {kName, std::string("X")});
    changes.replace(1, {kName, std::string("C2")});  // the later value wins
    EXPECT_EQ(changes.appended(), 2u);
    // A value the field cannot take is refused when it is given.
    EXPECT_THROW(changes.replace(2, {kBorn, julian_day(10000, 1, 1)}), TableError);
    EXPECT_THROW(changes.replace(1, {kName, std::int32_t{5}}), std::invalid_argument);
    table.apply(changes);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A0", "B0", "C2"}));
    EXPECT_EQ(table.record_count(), 5u);

    const std::string after = read_bytes(file_);
    std::string expected = b;
    expected.pop_back();
    expected.replace(1, 3, "\x83\x01\x01");  // 1 January 2031
    expected[4] = 5;
    expected.replace(kHeaderLength + 1, 10, padded("C2"));
    expected.replace(kHeaderLength + kRecordLength + 1 + 10, 8, "19750109");
    expected += " " + padded("A0") + "19800517" + "     " + " ";
    expected += " " + padded("B0") + "        " + "     " + " ";
    expected += '\x1A';
    EXPECT_EQ(after, expected);
    struct stat changed {};
    ::stat(file_.c_str(), &changed);
    EXPECT_NE(changed.st_ino, before.st_ino);
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});

    // Changes of another table are not taken; neither is a record it lacks.
    DbfTable::Changes foreign(fs::path("other.dbf"), std::array<FieldSpec, 1>{{{"N", 'C', 3, 0}}});
    EXPECT_THROW(table.apply(foreign), std::logic_error);
    DbfTable::Changes past_the_end = table.changes();
    past_the_end.replace(6, {kName, std::string("Z")});
    EXPECT_THROW(table.apply(past_the_end), std::out_of_range);
    EXPECT_EQ(read_bytes(file_), after);
}

// A new table made whole with the records a batch appends; it never replaces a file.
TEST_F(TableTest, CreateWritesTheRecordsOfABatch) {
    const fs::path made = "made.dbf";
    DbfTable::Changes records(made, kFields);
    const std::array<FieldValue, 2> values = {{{kName, std::string("Ana")}, {kBorn, julian_day(1990, 12, 24)}}};
    records.append(values);
    DbfTable::create(made, kFields, records, on_4_march_1999);
    const std::string b = read_bytes(made);
    EXPECT_EQ(little_endian(b, 4, 4), 1u);
    EXPECT_EQ(b.substr(kHeaderLength), " " + padded("Ana") + "19901224" + "     " + " " + "\x1A");
    EXPECT_THROW(DbfTable::create(made, kFields, records), TableExists);
    DbfTable::Changes replacing(made, kFields);
    replacing.replace(1, {kName, std::string("B")});
    EXPECT_THROW(DbfTable::create("other.dbf", kFields, replacing), std::logic_error);
    EXPECT_FALSE(fs::exists("other.dbf"));
}

TEST_F(TableTest, PackThroughASymbolicLinkReplacesItsTarget) {
    fill({"A", "B"});
    fs::create_symlink(file_, "link.dbf");
    DbfTable table = DbfTable::open("link.dbf");
    table.go_top();
    table.mark_deleted();
    table.pack();
    EXPECT_TRUE(fs::is_symlink("link.dbf"));
    EXPECT_EQ(little_endian(read_bytes(file_), 4, 4), 1u);
}

TEST_F(TableTest, OpeningRemovesTheCopyOfAPackCutShort) {
    write_bytes(".t.dbf.new-4242-0", "half a table");
    write_bytes(".t.dbf.other", "not ours");
    write_bytes(".u.dbf.new-4242-0", "another table's");
    DbfTable table = DbfTable::open(file_);
    EXPECT_EQ(directory_entries("."), (std::vector<std::string>{".t.dbf.other", ".u.dbf.new-4242-0", "t.dbf"}));
}

TEST_F(TableTest, RecordsMarkedDeletedElsewhereAreLeftOutUntilThePack) {
    fill({"A", "B", "C"});
    std::string b = read_bytes(file_);
    b[kHeaderLength + kRecordLength] = '*';
    write_bytes(file_, b);
    DbfTable table = DbfTable::open(file_);
    EXPECT_EQ(table.record_count(), 3u);
    EXPECT_EQ(table.order_size(), 2u);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A", "C"}));
    table.build_index(kName, first_letter, 26);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A", "C"}));
    table.go_to(2);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.index_position(), 2u);
    table.pack();
    EXPECT_EQ(table.record_count(), 2u);
}

TEST_F(TableTest, TheHeaderCountSaysHowManyRecordsThereAre) {
    fill({"A", "B", "C"});
    std::string b = read_bytes(file_);
    b[4] = 2;  // as an append cut short before its header write leaves it
    write_bytes(file_, b);
    {
        DbfTable table = DbfTable::open(file_);
        EXPECT_EQ(table.record_count(), 2u);
        EXPECT_EQ(walk(table), (std::vector<std::string>{"A", "B"}));
        add(table, "D");
    }
    const std::string after = read_bytes(file_);
    EXPECT_EQ(little_endian(after, 4, 4), 3u);
    EXPECT_EQ(after.substr(kHeaderLength + 2 * kRecordLength + 1, 10), padded("D"));
    EXPECT_EQ(after.size(), b.size());
}

TEST_F(TableTest, ASecondOpenerIsRefused) {
    fill({"A"});
    const std::string before = read_bytes(file_);
    {
        HoldingChild holder([&] {
            static DbfTable held = DbfTable::open(file_);
            return held.is_open();
        });
        ASSERT_TRUE(holder.held());
        try {
            DbfTable::open(file_);
            FAIL() << "opened a table that another process holds";
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(), "t.dbf je zauzet: koristi ga drugi program");
        }
    }
    EXPECT_EQ(read_bytes(file_), before);
    // Once the holder has gone, the table opens again; in this process a second opener
    // is refused too.
    DbfTable first = DbfTable::open(file_);
    EXPECT_THROW(DbfTable::open(file_), TableError);
    EXPECT_TRUE(first.is_open());
}

// The ways another program may lock a file.
struct PeerLock {
    const char* name;
    bool (*take)(int fd);
};

bool take_flock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
bool take_posix_lock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}
const PeerLock kPeerLocks[] = {{"flock", take_flock}, {"fcntl", take_posix_lock}};

TEST_F(TableTest, ALockOfEitherKindKeepsTheOtherSideOut) {
    for (const PeerLock& peer : kPeerLocks) {
        SCOPED_TRACE(peer.name);
        {
            HoldingChild holder([&] { return peer.take(::open(file_.c_str(), O_RDWR)); });
            ASSERT_TRUE(holder.held());
            EXPECT_THROW(DbfTable::open(file_), TableError);
        }
        DbfTable table = DbfTable::open(file_);
        HoldingChild intruder([&] { return peer.take(::open(file_.c_str(), O_RDWR)); });
        EXPECT_FALSE(intruder.held());
    }
}

// A file that someone may write, but not we: the system's reason. (Where nobody may write it,
// AReadOnlyTableIsReadAndNeverWritten.)
TEST_F(TableTest, AFileThatCannotBeWrittenIsRefused) {
    fill({"A"});
    ::chmod(file_.c_str(), 0464);  // its group may write it; neither its owner nor anyone else
    const std::string before = read_bytes(file_);
    const auto outcome = run_in_child([&](std::string& report) {
        // Root may write anything: try as a user who may not, outside the file's group.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        try {
            DbfTable::open(file_);
        } catch (const TableError& e) {
            report = e.what();
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.output, "t.dbf se ne može otvoriti za čitanje i pisanje: Permission denied");
    EXPECT_EQ(read_bytes(file_), before);
}

TEST_F(TableTest, AFullDiskIsReportedAndTheOldTableStays) {
    struct FullDiskCase {
        const char* what;
        std::uint64_t room;  // bytes the file may grow by (a limit below the current size: 0)
        void (*write)(DbfTable&);
    };
    const FullDiskCase cases[] = {
        {"append", 5, [](DbfTable& t) { add(t, "D"); }},
        {"pack", 0,
         [](DbfTable& t) {
             t.go_top();
             t.mark_deleted();
             t.pack();
         }},
    };
    fill({"A", "B", "C"});
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = read_bytes(file_);
        const auto outcome = run_in_child([&](std::string& report) {
            ::signal(SIGXFSZ, SIG_IGN);
            DbfTable table = DbfTable::open(file_);
            const rlim_t limit = c.room > 0 ? before.size() + c.room : 100;
            const rlimit small = {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
            try {
                c.write(table);
            } catch (const TableError& e) {
                report = e.what();
                return 0;
            }
            return 1;
        });
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_NE(outcome.output.find("t.dbf se ne može"), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("File too large"), std::string::npos) << outcome.output;
        std::string after = read_bytes(file_);
        if (std::string(c.what) == "pack") after[kHeaderLength] = ' ';  // the mark stays
        EXPECT_EQ(after, before);
        EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});
        DbfTable table = DbfTable::open(file_);
        EXPECT_EQ(table.record_count(), 3u);
    }
}

// python3-dbf appends without taking any lock, as another dBASE program may.
void peer_appends(const fs::path& file, const std::string& name) {
    const std::string script = "import dbf; t = dbf.Table('" + file.string() +
                               "'); t.open(dbf.READ_WRITE); t.append({'name': '" + name + "'}); t.close()";
    const auto peer = kalendici::testing::run_command(kalendici::testing::system_python() + " -c \"" + script + "\"");
    ASSERT_EQ(peer.status, 0) << peer.output;
}

TEST_F(TableTest, AnotherProgramsAppendIsNeverWrittenOver) {
    if (!kalendici::testing::python_has("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
    struct WriteCase {
        const char* what;
        void (*write)(DbfTable&);
    };
    const WriteCase cases[] = {
        {"append", [](DbfTable& t) { add(t, "C"); }},
        {"replace",
         [](DbfTable& t) {
             t.replace({kName, std::string("Z")});
         }},
        {"mark deleted", [](DbfTable& t) { t.mark_deleted(); }},
        {"pack", [](DbfTable& t) { t.pack(); }},
        {"remove", [](DbfTable& t) { t.remove_current(); }},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        DbfTable::create(file_, kFields);
        fill({"A", "B"});
        DbfTable table = DbfTable::open(file_);
        table.go_top();
        peer_appends(file_, "Peer");
        const std::string left_by_peer = read_bytes(file_);
        try {
            c.write(table);
            ADD_FAILURE() << "wrote over the other program's change";
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(),
                         "t.dbf je promijenio drugi program dok je bio otvoren ovdje: ništa nije zapisano, tablica je "
                         "kakvu ju je on ostavio");
        }
        EXPECT_EQ(read_bytes(file_), left_by_peer);
        EXPECT_EQ(little_endian(left_by_peer, 4, 4), 3u);
    }
}

TEST_F(TableTest, ReadersShareTheTableAndKeepWritersOut) {
    {
        HoldingChild reader([&] {
            static DbfTable held = DbfTable::open(file_, TableAccess::read_only);
            return held.is_open();
        });
        ASSERT_TRUE(reader.held());
        EXPECT_NO_THROW(DbfTable::open(file_, TableAccess::read_only));
        try {
            DbfTable::open(file_);
            ADD_FAILURE() << "opened for writing while a reader held the table";
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(), "t.dbf je zauzet: koristi ga drugi program");
        }
    }
    DbfTable writer = DbfTable::open(file_);
    HoldingChild reader([&] { return DbfTable::open(file_, TableAccess::read_only).is_open(); });
    EXPECT_FALSE(reader.held());
}

TEST_F(TableTest, AReadOnlyTableIsReadAndNeverWritten) {
    fill({"A"});
    ::chmod(file_.c_str(), 0444);
    const std::string before = read_bytes(file_);
    // The same message for root, whom the system would let write, and for a user, whom it
    // refuses.
    try {
        DbfTable::open(file_);
        ADD_FAILURE() << "opened a read-only table for writing";
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "t.dbf je samo za čitanje: dozvole nikome ne daju da ga mijenja");
    }
    const auto outcome = run_in_child([&](std::string& report) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        DbfTable table = DbfTable::open(file_, TableAccess::read_only);
        report = name_at(table);
        try {
            add(table, "B");
        } catch (const std::logic_error&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.output, padded("A"));
    EXPECT_EQ(read_bytes(file_), before);
}

// Opening a FIFO waits for a writer unless it is opened without waiting: a table that is one,
// or a link to one, is refused at once, for reading and for writing alike.
TEST_F(TableTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo("fifo.dbf", 0644), 0);
    fs::create_symlink("fifo.dbf", "link.dbf");
    for (const char* name : {"fifo.dbf", "link.dbf"}) {
        for (const TableAccess access : {TableAccess::read_only, TableAccess::read_write}) {
            SCOPED_TRACE(std::string(name) + (access == TableAccess::read_only ? " for reading" : " for writing"));
            const auto outcome = run_in_child([&](std::string& report) {
                ::alarm(10);  // a wait for a writer ends the child instead of the test
                try {
                    DbfTable::open(name, access);
                } catch (const TableError& e) {
                    report = e.what();
                    return 0;
                }
                return 1;
            });
            EXPECT_EQ(outcome.exit_code, 0) << "the open waited, or took the FIFO";
            EXPECT_EQ(outcome.output, std::string(name) + " nije obična datoteka");
        }
    }
}

TEST_F(TableTest, ALinkToAMissingFileIsNamedSo) {
    fs::create_symlink("gone.dbf", "link.dbf");
    for (const TableAccess access : {TableAccess::read_only, TableAccess::read_write}) {
        try {
            DbfTable::open("link.dbf", access);
            ADD_FAILURE() << "opened a dangling link";
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(), "link.dbf je simbolička veza na datoteku koja ne postoji");
        }
    }
    EXPECT_FALSE(fs::exists("gone.dbf"));
}

TEST_F(TableTest, ALengthOfOneByteIsSaidInTheSingular) {
    std::string b = read_bytes(file_);
    struct LengthCase {
        std::size_t at;  // the header's length field to set to 1
        const char* message;
    };
    const LengthCase cases[] = {
        {8, "t.dbf je oštećen: duljina zaglavlja od 1 bajt ne ostavlja mjesta opisima polja"},
        {10, "t.dbf je oštećen: duljina zapisa od 1 bajt ne slaže se s poljima, kojima treba 25"},
    };
    for (const LengthCase& c : cases) {
        std::string damaged = b;
        damaged[c.at] = '\x01';
        damaged[c.at + 1] = '\0';
        write_bytes(file_, damaged);
        try {
            DbfTable::open(file_);
            ADD_FAILURE() << "opened a damaged table";
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(TableTest, LeftoversOfALiveWriterStay) {
    // A new file of another live program (the creator's lock on it, its process id in its name)
    // is not removed when the table is opened; the leftover of a dead one is.
    const std::string live_name = ".t.dbf.new-" + std::to_string(::getpid()) + "-0";
    const std::string dead_name = ".t.dbf.new-999999999-0";
    write_bytes(dead_name, "x");
    HoldingChild writer([&] {
        const int fd = ::open(live_name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(writer.held());
    DbfTable table = DbfTable::open(file_);
    EXPECT_EQ(directory_entries("."), (std::vector<std::string>{live_name, "t.dbf"}));
}

}  // namespace
}  // namespace kalendici::platform
