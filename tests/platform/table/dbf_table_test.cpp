// The dBASE III engine on its own files, as every system runs it: the layout, navigation, the
// order, changes and what the header says. (What only POSIX or only Windows does: the tests of
// dbf_table_posix_test.cpp and dbf_table_windows_test.cpp.)
#include "platform/table/dbf_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/julian_day.h"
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

// A new table is checked byte by byte: a 32-byte header, one 32-byte descriptor per field, the
// 0x0D that ends them and the 0x1A that ends the file. With no records yet, the end mark follows
// the header directly.
TEST_F(TableTest, CreateWritesTheDbaseIIILayout) {
    const std::string b = read_bytes(file_);
    ASSERT_EQ(b.size(), kHeaderLength + 1);
    EXPECT_EQ(b[0], '\x03');
    // The cast is needed because a year past 2027 gives a byte above 127, which is negative where
    // char is signed.
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 99);  // the year less 1900
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(little_endian(b, 4, 4), 0u);
    EXPECT_EQ(little_endian(b, 8, 2), kHeaderLength);
    EXPECT_EQ(little_endian(b, 10, 2), kRecordLength);
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    const std::array<std::string, 4> names = {"NAME", "BORN", "SCORE", "OK"};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // Descriptors start right after the 32-byte header: SCORE, with i = 2, begins at 32 + 64 =
        // 96. Inside one, the name takes 11 bytes padded with NULs, then come the type at 11, the
        // width at 16 and the decimals at 17.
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
    // Reads the file again at each call, so the date compared is the one on disk while the table
    // is still open.
    const auto header_date = [&] { return read_bytes(file_).substr(1, 3); };
    const std::string new_year_2031 = {'\x83', '\x01', '\x01'};  // 131 = 2031 - 1900
    {
        DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_1_january_2031);
        add(table, "A");
        EXPECT_EQ(header_date(), new_year_2031) << "append";
    }
    {
        // The two clocks alternate, so each expected date differs from the one the step before
        // left. A change that failed to date the header would show the old date. Each block also
        // closes its table before the next opens it with another clock.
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
    // The only record was marked deleted in the block above, so this pack leaves an empty table
    // and must still date the header.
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
    // The refused create must leave no working file behind either, so the whole folder is listed,
    // not just the table.
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"t.dbf"});
}

TEST_F(TableTest, CreateRefusesFieldListsThatNoTableCanHold) {
    // In order: no fields at all, a name of 11 characters where 10 is the limit, a name starting
    // with a digit, widths of 0 and 255 for text, a date not 8 wide, a logical not 1 wide, a memo
    // field, and two names that differ only in case.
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
        // The field list must be refused before anything is created, or a bad call would leave a
        // stub that blocks the next create.
        EXPECT_FALSE(fs::exists("bad.dbf"));
    }
}

TEST_F(TableTest, AnEmptyTableIsAtBothEnds) {
    DbfTable table = DbfTable::open(file_);
    table.go_top();
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    // Past the end the record number is the record count plus one, so an empty table answers 1,
    // the same number a first record would have. Only eof() tells the two apart.
    EXPECT_EQ(table.record_number(), 1u);
    // Skipping back normally leaves the end, but here there is no record to land on, so both flags
    // stay set.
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
    // Skipping back from the first record does not move; it only sets bof(), which the next
    // successful skip forward clears.
    table.skip(-1);
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.record_number(), 1u);
    table.skip();
    EXPECT_FALSE(table.bof());
    EXPECT_EQ(table.record_number(), 2u);
    table.skip(5);
    EXPECT_TRUE(table.eof());
    // The skip of 5 from record 2 is cut off just past the last: record number 3 + 1 = 4, and
    // index position 3, since positions count from 0 and record numbers from 1.
    EXPECT_EQ(table.record_number(), 4u);
    EXPECT_EQ(table.index_position(), 3u);
    EXPECT_EQ(name_at(table), padded(""));
    EXPECT_EQ(table.bytes(kScore), "     ");
    // Past the end counts as one place after the last record, so a single step back lands on C
    // even though the skip there overshot.
    table.skip(-1);
    EXPECT_EQ(name_at(table), padded("C"));
    table.go_to(2);
    EXPECT_EQ(name_at(table), padded("B"));
    EXPECT_EQ(table.index_position(), 1u);
    // Zero, one past the last and far past it are treated alike: no exception, only the blank
    // record at the end.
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
    // A search without a match runs to the end, so callers can test eof() as well as the result.
    EXPECT_FALSE(table.locate([] { return false; }));
    EXPECT_TRUE(table.eof());
    int evaluated = 0;
    // The second function is a filter, not a stop condition: B is passed over and C still counts,
    // giving 2. Stopping at B would give 1.
    table.evaluate([&] { ++evaluated; }, [&] { return name_at(table) != padded("B"); });
    EXPECT_EQ(evaluated, 2);
    EXPECT_TRUE(table.eof());
}

TEST_F(TableTest, TheIndexIsStableAndKeptCurrent) {
    fill({"B1", "A1", "B2", "A2", "C1"});
    DbfTable table = DbfTable::open(file_);
    table.build_index(kName, first_letter, 26);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A2", "B1", "B2", "C1"}));

    // An appended record follows the records of its key.
    add(table, "B3");
    EXPECT_EQ(table.record_number(), 6u);
    // Positions count from 0: A1, A2, B1 and B2 hold 0 to 3, so B3 takes 4 and pushes C1 to 5.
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
    // Before the pack the records are C0, A1, B2, A9, C1, B3. Dropping B2 renumbers them to 1 C0,
    // 2 A1, 3 A9, 4 C1, 5 B3. The table then stands at the top of the order, on A1, which is
    // record 2. C0 now precedes C1 because its record number is lower; the replace had put it
    // behind.
    table.pack();
    EXPECT_EQ(table.record_count(), 5u);
    EXPECT_EQ(table.index_position(), 0u);
    EXPECT_EQ(table.record_number(), 2u);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A1", "A9", "B3", "C0", "C1"}));

    // The table still holds C names, whose key does not fit in a range of two keys. The build must
    // throw rather than file them under a wrong key.
    EXPECT_THROW(table.build_index(kName, first_letter, 2), std::out_of_range);
}

TEST_F(TableTest, AppendAndReplaceReachTheFileBeforeTheyReturn) {
    DbfTable table = DbfTable::open(file_);
    const std::int32_t born = julian_day(1969, 5, 31);
    add(table, "Ivan", born);
    std::string b = read_bytes(file_);  // the table is still open
    ASSERT_EQ(b.size(), kHeaderLength + kRecordLength + 1);
    EXPECT_EQ(little_endian(b, 4, 4), 1u);
    // Fields not given are filled with blanks. The record is 1 deletion flag + 10 name + 8 date +
    // 5 score + 1 logical = 25 bytes.
    EXPECT_EQ(b.substr(kHeaderLength, kRecordLength), " " + padded("Ivan") + "19690531" + "     " + " ");
    EXPECT_EQ(b.back(), '\x1A');
    EXPECT_EQ(table.date(kBorn), born);

    // Text longer than its field is cut to the width, here 10 characters, without an error. A date
    // of 0 is written as eight blanks, and "12.5" is padded on the right to five.
    table.replace({kName, std::string("Ana Marija Horvat")});
    table.replace({kBorn, 0});
    table.replace({kScore, std::string("12.5")});
    b = read_bytes(file_);
    EXPECT_EQ(b.substr(kHeaderLength, kRecordLength), " " + std::string("Ana Marija") + "        " + "12.5 " + " ");
    // A replace overwrites the record in place, so the three of them leave the file length
    // unchanged.
    EXPECT_EQ(b.size(), kHeaderLength + kRecordLength + 1);
}

// A table of a megabyte and more is mapped from the file rather than read, and is made
// writable only at its first change; the order of more than half a million records lies in
// memory of its own, aligned to huge pages. Every kind of change must still reach the file and
// the table in memory alike.
TEST_F(TableTest, ALargeTableTakesEveryKindOfChange) {
    constexpr std::uint32_t kRecords = 600'000;
    std::string b = read_bytes(file_);
    // Drops the end mark so that records can be added after the header; it is put back once they
    // are all in.
    b.pop_back();
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        char name[11];
        // Names run A000000, B000001, C000002, A000003 and so on, 200,000 for each letter. The six
        // blanks at the end are the score (5) and the logical (1), which completes the 25 bytes.
        std::snprintf(name, sizeof name, "%c%06u", 'A' + static_cast<int>(r % 3), r);
        // Appended piece by piece: joined with +, g++ 12 at -O3 warns of overlapping copies.
        b.append(" ").append(padded(name)).append("19690531").append("      ");
    }
    b += '\x1A';
    // Writes the count into header bytes 4 to 7, lowest byte first: 600,000 is 0x000927C0, stored
    // as C0 27 09 00. Without it the table would still claim to be empty.
    for (int i = 0; i < 4; ++i) b[4 + static_cast<std::size_t>(i)] = static_cast<char>((kRecords >> (8 * i)) & 0xFF);
    write_bytes(file_, b);

    DbfTable table = DbfTable::open(file_);
    table.build_index(kName, first_letter, 26);
    // Building the index also moves to the top of the new order, so the replace below acts on
    // record 1.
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
    // A record marked deleted still counts until the pack, so the append makes 600,001 and the
    // pack brings it back to 600,000.
    EXPECT_EQ(table.record_count(), kRecords + 1);
    table.pack();
    EXPECT_EQ(table.record_count(), kRecords);
    // A writer keeps other openers out, so the table has to be closed before it is opened again
    // below.
    table.close();

    DbfTable reopened = DbfTable::open(file_);
    reopened.build_index(kName, first_letter, 26);
    const std::vector<std::string> names = walk(reopened);
    ASSERT_EQ(names.size(), kRecords);
    // A000000 was renamed and A000003 packed away, which leaves A000006 as the first A name.
    EXPECT_EQ(names.front(), "A000006");
    EXPECT_EQ(std::count(names.begin(), names.end(), "A000003"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "B-added"), 1);
    const auto first_c = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'C'; });
    ASSERT_NE(first_c, names.end());
    // It was last while the order was being updated in place; an index built afresh sorts equal
    // keys by record number, and this is record 1.
    EXPECT_EQ(*first_c, "C-first") << "the first record now heads the C names";
}

TEST_F(TableTest, BytesOfTheRecordAreKeptAsTheyAre) {
    fill({"x"});
    std::string b = read_bytes(file_);
    // The literal is split after \xFF because a hex escape takes in all hex digits that follow,
    // and "abcdef" would become part of it. The pieces add up to one record: 1 + 10 + 8 + 5 + 1.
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
    // The second record exists only to be deleted, so that the pack has to write the table anew
    // and carry the first record across.
    add(table, "y");
    table.go_to(1);
    table.replace({kScore, std::string("  8.5")});
    table.go_to(2);
    table.mark_deleted();
    table.pack();
    std::string expected = stored;
    // The score starts at 1 + 10 + 8 = 19. Nothing else may differ: the high bytes stay
    // unconverted, and the zero date stays zeros instead of turning into blanks.
    expected.replace(19, 5, "  8.5");
    EXPECT_EQ(read_bytes(file_).substr(kHeaderLength, kRecordLength), expected);
}

TEST_F(TableTest, DateFieldsHoldYYYYMMDDOrReadAsEmpty) {
    struct DateCase {
        const char* stored;
        std::int32_t date;
    };
    // The rejected ones include 29 February 1900, which was no leap year, a month 13, a day 32, a
    // blank inside the digits and a day-first form. They read as 0 rather than throwing.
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
        // Given as text, a date is stored without being checked, which is how the malformed values
        // get into the file. bytes() must return them unchanged even where date() says 0.
        const std::array<FieldValue, 1> values = {{{kBorn, std::string(c.stored)}}};
        table.append(values);
        EXPECT_EQ(table.date(kBorn), c.date) << c.stored;
        EXPECT_EQ(table.bytes(kBorn), c.stored);
    }
    // A date given as a number must fit YYYYMMDD, and a year before 1 does not, so the append is
    // refused. A number for a text field is a caller's mistake and gets a different exception.
    const std::array<FieldValue, 1> too_early = {{{kBorn, 1}}};  // about 4713 BC
    EXPECT_THROW(table.append(too_early), TableError);
    EXPECT_THROW(table.replace({kName, 1}), std::invalid_argument);
}

// A new table made whole with the records a batch appends; it never replaces a file.
TEST_F(TableTest, CreateWritesTheRecordsOfABatch) {
    const fs::path made = "made.dbf";
    // The batch takes the path and the fields itself, so it can be filled before the file exists.
    DbfTable::Changes records(made, kFields);
    const std::array<FieldValue, 2> values = {{{kName, std::string("Ana")}, {kBorn, julian_day(1990, 12, 24)}}};
    records.append(values);
    DbfTable::create(made, kFields, records, on_4_march_1999);
    const std::string b = read_bytes(made);
    EXPECT_EQ(little_endian(b, 4, 4), 1u);
    // Taking everything from the header's end also proves that nothing follows the single record
    // but the end mark.
    EXPECT_EQ(b.substr(kHeaderLength), " " + padded("Ana") + "19901224" + "     " + " " + "\x1A");
    EXPECT_THROW(DbfTable::create(made, kFields, records), TableExists);
    DbfTable::Changes replacing(made, kFields);
    // A replace needs a record already in a table, and a new table has none, so the batch is
    // refused before a file appears.
    replacing.replace(1, {kName, std::string("B")});
    EXPECT_THROW(DbfTable::create("other.dbf", kFields, replacing), std::logic_error);
    EXPECT_FALSE(fs::exists("other.dbf"));
}

TEST_F(TableTest, OpeningRemovesTheCopyOfAPackCutShort) {
    // Only names made of a dot, this table's own name and ".new-" count as its leftovers. The
    // other two files each miss one part of that and must survive.
    write_bytes(".t.dbf.new-4242-0", "half a table");
    write_bytes(".t.dbf.other", "not ours");
    write_bytes(".u.dbf.new-4242-0", "another table's");
    DbfTable table = DbfTable::open(file_);
    EXPECT_EQ(directory_entries("."), (std::vector<std::string>{".t.dbf.other", ".u.dbf.new-4242-0", "t.dbf"}));
}

TEST_F(TableTest, RecordsMarkedDeletedElsewhereAreLeftOutUntilThePack) {
    fill({"A", "B", "C"});
    std::string b = read_bytes(file_);
    // Record 2 starts one record length after the header, and its first byte is the deletion flag.
    b[kHeaderLength + kRecordLength] = '*';
    write_bytes(file_, b);
    DbfTable table = DbfTable::open(file_);
    EXPECT_EQ(table.record_count(), 3u);
    EXPECT_EQ(table.order_size(), 2u);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A", "C"}));
    table.build_index(kName, first_letter, 26);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"A", "C"}));
    // Record 2 is still in the file but not in the order, so going to it ends up past the end, at
    // position 2 of an order of 2.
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
        // With a count of 2 the third slot is free, so D is written over C's bytes. That is why
        // the file ends up with the same length as before.
        add(table, "D");
    }
    const std::string after = read_bytes(file_);
    EXPECT_EQ(little_endian(after, 4, 4), 3u);
    EXPECT_EQ(after.substr(kHeaderLength + 2 * kRecordLength + 1, 10), padded("D"));
    EXPECT_EQ(after.size(), b.size());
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
        // Both lengths are two bytes, lowest first, so 01 00 makes 1. The 25 in the second message
        // is the deletion flag plus the field widths.
        damaged[c.at] = '\x01';
        damaged[c.at + 1] = '\0';
        write_bytes(file_, damaged);
        try {
            DbfTable::open(file_);
            // Unlike FAIL, this does not leave the test, so the other length is still tried.
            ADD_FAILURE() << "opened a damaged table";
        } catch (const TableError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The same changes leave the same bytes on every system: the file below was left by this
// series on Linux, and each build makes the series again and compares, then reads the file
// back as a table made elsewhere.
TEST_F(TableTest, TheSameChangesLeaveTheSameBytesOnEverySystem) {
    const fs::path made_on_linux = fs::path(KALENDICI_SOURCE_DIR) / "tests/platform/table/data/changed_on_linux.dbf";
    {
        // The header holds the date of the last change, so the clocks must be fixed for the bytes
        // to match on any day. The last change falls under the 1999 clock, and that date is the
        // one left in the file.
        DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_1_january_2031);
        add(table, "Ana", julian_day(1969, 5, 31));
        add(table, "Ivo");
        add(table, "^edo", julian_day(2000, 2, 29));
        table.go_top();
        table.replace({kScore, std::string("12.5")});
        table.replace({kOk, std::string("T")});
        // Moves to the second record, Ivo, which the pack in the next block removes.
        table.skip();
        table.mark_deleted();
    }
    {
        DbfTable table = DbfTable::open(file_, TableAccess::read_write, on_4_march_1999);
        table.pack();
        add(table, "Zora", julian_day(1931, 1, 1));
    }
    EXPECT_EQ(read_bytes(file_), read_bytes(made_on_linux));

    // Opened read-only because this is the reference file in the source tree, which the test must
    // not alter.
    DbfTable table = DbfTable::open(made_on_linux, TableAccess::read_only);
    EXPECT_EQ(walk(table), (std::vector<std::string>{"Ana", "^edo", "Zora"}));
    table.go_top();
    EXPECT_EQ(table.date(kBorn), julian_day(1969, 5, 31));
    EXPECT_EQ(table.bytes(kScore), "12.5 ");
    table.go_bottom();
    EXPECT_EQ(table.date(kBorn), julian_day(1931, 1, 1));
}

}  // namespace
}  // namespace kalendici::platform
