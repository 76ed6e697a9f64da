// The dBASE III engine where POSIX differs: mapped tables and SIGBUS, memory limits, the locks
// of other processes and programs (flock and fcntl), permissions and users, FIFOs and links,
// a full disk by a file-size limit.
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

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"
#include "platform/table/table_fixture.h"
#include "support/child_process.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::platform {
namespace {

namespace fs = std::filesystem;
using namespace table_test;
using kalendici::testing::directory_entries;
using kalendici::testing::HoldingChild;
using kalendici::testing::little_endian;
using kalendici::testing::read_bytes;
using kalendici::testing::run_in_child;
using kalendici::testing::write_bytes;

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
