// The dBASE III engine where Windows differs: LockFileEx on a byte past the end of the table,
// the shares other programs open it with, the pack's new file moved over the old one, the
// file's attributes, wide names, devices, and the leftovers of writers that are gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/dbf_table.h"
#include "platform/table/table_file_io.h"
#include "platform/table/table_fixture.h"
#include "support/table_files.h"

namespace kalendici::platform {
namespace {

namespace fs = std::filesystem;
using namespace table_test;
using kalendici::testing::directory_entries;
using kalendici::testing::little_endian;
using kalendici::testing::read_bytes;
using kalendici::testing::write_bytes;

constexpr const char* kInUse = "t.dbf je zauzet: koristi ga drugi program";

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The table opened as another program opens it: with these shares, and no lock.
Handle opened_elsewhere(const fs::path& file, DWORD share) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
    return Handle(handle);
}

std::string refusal_of(const std::function<void()>& open) {
    try {
        open();
    } catch (const TableError& e) {
        return e.what();
    }
    return "opened";
}

TEST_F(TableTest, AWriterKeepsEveryOtherOpenerOutAndReadersShare) {
    fill({"A"});
    {
        DbfTable writer = DbfTable::open(file_);
        EXPECT_EQ(refusal_of([&] { DbfTable::open(file_); }), kInUse);
        EXPECT_EQ(refusal_of([&] { DbfTable::open(file_, TableAccess::read_only); }), kInUse);
    }
    DbfTable reader = DbfTable::open(file_, TableAccess::read_only);
    DbfTable second_reader = DbfTable::open(file_, TableAccess::read_only);
    EXPECT_EQ(refusal_of([&] { DbfTable::open(file_); }), kInUse);
    EXPECT_EQ(name_at(second_reader), padded("A"));
}

// Windows locks are mandatory: the lock lies far past the end of the table, so that other
// dBASE programs, which take no lock of ours, still read and write the table's bytes. What they
// write is noticed before our next change, and kept.
TEST_F(TableTest, OtherProgramsStillReadAndWriteAHeldTableAndTheirChangeIsKept) {
    fill({"A", "B"});
    DbfTable table = DbfTable::open(file_);
    table.go_top();
    const std::string held = read_bytes(file_);
    EXPECT_EQ(held.substr(kHeaderLength + 1, 10), padded("A"));
    {
        std::fstream other(file_, std::ios::in | std::ios::out | std::ios::binary);
        other.seekp(static_cast<std::streamoff>(kHeaderLength + 1));
        other.write("Other     ", 10);
    }
    const std::string left_by_other = read_bytes(file_);
    EXPECT_EQ(left_by_other.substr(kHeaderLength + 1, 10), padded("Other"));
    EXPECT_EQ(refusal_of([&] {
                  table.replace({kName, std::string("Ours")});
              }),
              "t.dbf je promijenio drugi program dok je bio otvoren ovdje: ništa nije zapisano, tablica je kakvu ju "
              "je on ostavio");
    EXPECT_EQ(read_bytes(file_), left_by_other);
}

TEST_F(TableTest, AProgramThatLetsNobodyWriteTheTableKeepsUsOut) {
    const Handle editor = opened_elsewhere(file_, FILE_SHARE_READ);
    EXPECT_EQ(refusal_of([&] { DbfTable::open(file_); }), kInUse);
}

// The pack's new file cannot be moved over a file that another program holds open: the pack
// fails, and the old table stays byte for byte, still ours (a second opener is refused), with
// no new file left beside it.
TEST_F(TableTest, APackWhileAnotherProgramHasTheTableOpenLeavesItAsItWas) {
    fill({"A", "B", "C"});
    {
        DbfTable table = DbfTable::open(file_);
        table.go_top();
        table.mark_deleted();
        const std::string before = read_bytes(file_);
        {
            const Handle reader = opened_elsewhere(file_, FILE_SHARE_READ | FILE_SHARE_WRITE);
            const std::string refusal = refusal_of([&] { table.pack(); });
            EXPECT_EQ(refusal.rfind("t.dbf se ne može zapisati (sažimanje tablice; tablica je nepromijenjena): ", 0),
                      0u)
                << refusal;
        }
        EXPECT_EQ(read_bytes(file_), before);
        EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});
        EXPECT_EQ(refusal_of([&] { DbfTable::open(file_); }), kInUse);
    }
    DbfTable table = DbfTable::open(file_);
    table.pack();
    EXPECT_EQ(walk(table), (std::vector<std::string>{"B", "C"}));
}

TEST_F(TableTest, APackKeepsTheFilesAttributesAndItsNewFileIsHeldAsTheOldOne) {
    fill({"A", "B"});
    ASSERT_TRUE(SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    DbfTable table = DbfTable::open(file_);
    table.go_top();
    table.remove_current();
    EXPECT_EQ(little_endian(read_bytes(file_), 4, 4), 1u);
    EXPECT_EQ(GetFileAttributesW(file_.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
    EXPECT_EQ(refusal_of([&] { DbfTable::open(file_); }), kInUse);
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});
}

TEST_F(TableTest, AReadOnlyTableIsReadAndNeverWritten) {
    fill({"A"});
    ASSERT_TRUE(SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = read_bytes(file_);
    EXPECT_EQ(refusal_of([&] { DbfTable::open(file_); }),
              "t.dbf je samo za čitanje: dozvole nikome ne daju da ga mijenja");
    DbfTable table = DbfTable::open(file_, TableAccess::read_only);
    EXPECT_EQ(name_at(table), padded("A"));
    EXPECT_EQ(read_bytes(file_), before);
    SetFileAttributesW(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A folder named in Croatian: the engine's names are wide, never a code page's.
TEST_F(TableTest, AFolderNamedInCroatianHoldsItsTable) {
    const fs::path folder = fs::path(u8"Rođendani Čakovec");
    fs::create_directory(folder);
    const fs::path file = folder / u8"Kalendić.dbf";
    DbfTable::create(file, kFields, on_4_march_1999);
    {
        DbfTable table = DbfTable::open(file);
        add(table, "A");
        add(table, "B");
        table.go_top();
        table.remove_current();
    }
    DbfTable table = DbfTable::open(file, TableAccess::read_only);
    EXPECT_EQ(walk(table), std::vector<std::string>{"B"});
    EXPECT_EQ(directory_entries(folder), std::vector<std::string>{reinterpret_cast<const char*>(u8"Kalendić.dbf")});
    EXPECT_EQ(table.path(), file);
}

TEST_F(TableTest, ADeviceOrAFolderIsNoTable) {
    fs::create_directory("folder.dbf");
    for (const char* name : {"NUL", "folder.dbf"}) {
        for (const TableAccess access : {TableAccess::read_only, TableAccess::read_write})
            EXPECT_EQ(refusal_of([&] { DbfTable::open(name, access); }), std::string(name) + " nije obična datoteka");
    }
}

TEST_F(TableTest, TheLeftoverOfAWriterThatIsGoneIsRemovedUnlessItIsHeld) {
    // Process ids are multiples of four: none has this one.
    const std::string gone = ".t.dbf.new-4294967291-0";
    const std::string held = ".t.dbf.new-4294967291-1";
    write_bytes(gone, "half a table");
    write_bytes(held, "a table being written");
    // Held as a writer holds its new file: under the engine's own lock.
    const table_file_io::Descriptor holder(_open(held.c_str(), _O_RDWR | _O_BINARY));
    int error = 0;
    ASSERT_EQ(table_file_io::take_lock(holder.get(), table_file_io::LockKind::exclusive, error),
              table_file_io::LockResult::taken);
    DbfTable table = DbfTable::open(file_);
    EXPECT_EQ(directory_entries("."), (std::vector<std::string>{held, "t.dbf"}));
}

}  // namespace
}  // namespace kalendici::platform
