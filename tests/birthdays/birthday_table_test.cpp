/*
 * Drives the birthday table through real files: making it with its seed, choosing among spellings
 * of its name, walking and searching in birthday order, adding, deleting, applying gathered
 * changes, and two processes creating it at once. The tests that touch files enter a scratch
 * directory first, because the table is found by a relative name. A table has one current place,
 * which walking, searching and adding all move. Where a test edits or reopens the file, an inner
 * block ends the earlier table object first. Raw offsets follow from a 97-byte header and 45-byte
 * records.
 */
#include "birthdays/birthday_table.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "birthdays/dates.h"
#include "birthdays/ordering_key.h"
#include "birthdays/stored_fields.h"
#include "platform/base/julian_day.h"
#include "platform/table/dbf_layout.h"
#include "platform/table/dbf_table.h"
#include "support/child_process.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"
#include "toolkit/croatian_text.h"

namespace kalendici::birthdays {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::read_bytes;
using kalendici::testing::write_bytes;
using platform::julian_day;

// Moves the table's current place and leaves it at the end, so a caller that needs a certain
// person afterwards has to go there again.
std::vector<std::string> walk(BirthdayTable& table) {
    std::vector<std::string> names;
    for (table.go_first(); !table.at_end(); table.skip()) names.push_back(table.current().name);
    return names;
}

// Pins the whole file byte for byte. The header is 32 bytes, two field descriptors of 32 and the
// closing 0x0D: 97, or 0x61. A record is the deletion flag, 36 bytes of name and 8 of date: 45, or
// 0x2D.
TEST(FirstRun, CreatesTheTableWithItsSeedRecordInTheDbaseIIILayout) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    const std::string b = read_bytes("Kalendic.dbf");
    std::string expected;
    expected += '\x03';
    expected += b.substr(1, 3);  // the last-update date, checked by the engine's tests
    // The lengths are passed because the literals hold zero bytes, at which a plain conversion
    // from a C string would stop. The numbers are little-endian: one record, header length 97,
    // record length 45.
    expected += std::string("\x01\0\0\0", 4) + std::string("\x61\0\x2D\0", 4) + std::string(20, '\0');
    expected += std::string("IME\0\0\0\0\0\0\0\0C\0\0\0\0\x24\0", 18) + std::string(14, '\0');
    expected += std::string("DATUM\0\0\0\0\0\0D\0\0\0\0\x08\0", 18) + std::string(14, '\0');
    expected += '\x0D';
    // The leading space is the flag of a record that is not deleted. The 14 letters of the name
    // are followed by 22 spaces to fill its 36 bytes.
    expected += " Ivan Primjeric                      19690531";
    expected += '\x1A';
    EXPECT_EQ(b, expected);
}

TEST(FirstRun, AnIndependentReaderReadsTheSeedRecord) {
    if (!kalendici::testing::python_has("dbfread")) GTEST_SKIP() << "python3-dbfread is missing";
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    // isoformat exists only on a date value, so the reader must have taken DATUM for a date field
    // and not for text.
    const auto result =
        kalendici::testing::run_command(kalendici::testing::system_python() +
                                        " -c \"import dbfread; print([(r['IME'], r['DATUM'].isoformat()) for r in "
                                        "dbfread.DBF('Kalendic.dbf', encoding='ascii')])\"");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "[('Ivan Primjeric', '1969-05-31')]\n");
}

TEST(FirstRun, AnExistingFileOfAnyCaseIsNotLookedAt) {
    kalendici::testing::InScratchDirectory directory;
    // Contents that no table could have show that the file is neither opened nor replaced. The
    // count of one entry below shows that no Kalendic.dbf was made beside it.
    write_bytes("KALENDIC.DBF", "not a table");
    ensure_table();
    EXPECT_EQ(read_bytes("KALENDIC.DBF"), "not a table");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(TableFile, NamesMatchWithoutRegardToCase) {
    struct Case {
        std::vector<const char*> present;
        const char* chosen;
    };
    // The exact spelling wins over another that matches. Without it, KALENDIC.DBF is expected
    // although kalendic.dbf is written first. Names that are longer or lack the extension do not
    // match, and then the standard name comes back even though no such file exists.
    const Case cases[] = {
        {{}, "Kalendic.dbf"},
        {{"kalendic.DBF"}, "kalendic.DBF"},
        {{"KALENDIC.DBF", "Kalendic.dbf"}, "Kalendic.dbf"},
        {{"kalendic.dbf", "KALENDIC.DBF"}, "KALENDIC.DBF"},
        {{"Kalendic.dbf.bak", "Kalendic"}, "Kalendic.dbf"},
    };
    for (const Case& c : cases) {
        kalendici::testing::InScratchDirectory directory;
        for (const char* name : c.present) write_bytes(name, "");
        EXPECT_EQ(table_file(), fs::path(c.chosen));
        // The same files go into a subdirectory, where the answer must carry the directory in
        // front of the name found there.
        fs::create_directory("sub");
        for (const char* name : c.present) write_bytes(fs::path("sub") / name, "");
        EXPECT_EQ(table_file("sub"), fs::path("sub") / c.chosen);
    }
}

TEST(WalkingOrder, EmptyKeysFirstThenByMonthAndDayEqualKeysInRecordOrder) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();  // Ivan Primjeric, 31 May 1969
    {
        // The names tell the birthdays and the records are added out of order, so the expected
        // walk can come neither from record order nor from the names.
        BirthdayTable table = BirthdayTable::open_and_order();
        table.add({"1 January", julian_day(1990, 1, 1)});
        table.add({"29 February", julian_day(1980, 2, 29)});
        table.add({"no date", 0});
        table.add({"15 June, 1970", julian_day(1970, 6, 15)});
        table.add({"31 December", julian_day(1950, 12, 31)});
        table.add({"15 June, 1960", julian_day(1960, 6, 15)});
    }
    BirthdayTable table = BirthdayTable::open_and_order();
    // 29 February (record 3) and no date (record 4) share the lowest key, so the record number
    // decides between them. It also puts the birth of 1970 (record 5) before that of 1960 (record
    // 7): the year plays no part in the key.
    EXPECT_EQ(walk(table), (std::vector<std::string>{"29 February", "no date", "1 January", "Ivan Primjeric",
                                                     "15 June, 1970", "15 June, 1960", "31 December"}));
    // While the table is open, a new person follows the people of the same key.
    table.add({"15 June, 2001", julian_day(2001, 6, 15)});
    // Places count from 0 and adding moves to the new person: six people come before this one. The
    // next addition joins the two on the lowest key, at 0 and 1, and so lands on 2.
    EXPECT_EQ(table.position(), 6);
    table.add({"29 February, 2004", julian_day(2004, 2, 29)});
    EXPECT_EQ(table.position(), 2);
    EXPECT_EQ(walk(table),
              (std::vector<std::string>{"29 February", "no date", "29 February, 2004", "1 January", "Ivan Primjeric",
                                        "15 June, 1970", "15 June, 1960", "15 June, 2001", "31 December"}));
}

// The first person a walk in birthday order meets whose name matches, for names that many
// people share on many days, with 29 February, empty dates, records that another program marked
// deleted and people added while the table is open among them.
TEST(FindFirst, FindsThePersonThatTheWalkInBirthdayOrderMeetsFirst) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    // The first names have people on key 0 (29 February, no date), the last ones only on days
    // that several of them share.
    const std::vector<std::string> names = {"Ana", "Ana Horvat", "  ana", "Ivo", "Marko", "Ivana", "Ivan"};
    // The third and the last date are both 10 March in different years, so they give the same key.
    const std::vector<std::int32_t> dates = {julian_day(1980, 2, 29),  0,
                                             julian_day(1990, 3, 10),  julian_day(1970, 1, 1),
                                             julian_day(2000, 12, 31), julian_day(1985, 3, 10)};
    {
        BirthdayTable table = BirthdayTable::open_and_order();
        for (std::size_t person = 0; person < 70; ++person) {
            const std::size_t name = person % names.size();
            const std::size_t first_date = name < 4 ? 0 : 2;
            const std::size_t date = first_date + (person * 5 + person / 7) % (dates.size() - first_date);
            table.add({names[name], dates[date]});
        }
    }
    {
        platform::DbfTable file = platform::DbfTable::open(std::string(kTableFileName));
        // The seed is record 1, so person p of the loop is record p + 2. These are persons 0, 7
        // and 28, all named Ana, and a search that ignored the deletion mark could stop on one of
        // them.
        for (const std::uint32_t record : {2u, 9u, 30u}) {
            file.go_to(record);
            file.mark_deleted();
        }
    }
    BirthdayTable table = BirthdayTable::open_and_order();
    // These two join an order that is already built, so the search has to see additions too. The
    // Ivo without a date gets the lowest key and comes before every Ivo with a higher one.
    table.add({"Ana", julian_day(1991, 3, 10)});
    table.add({"Ivo", 0});
    // The place in the order of the first person whose name matches; the end for nobody.
    const auto walked = [&](const auto& matches) {
        for (table.go_first(); !table.at_end(); table.skip())
            if (matches(table.current().name)) break;
        return table.position();
    };
    for (const std::string wanted : {"ANA", "ANA HORVAT", "IVO", "IVAN", "MARKO", "NITKO", "I", ""}) {
        const auto equal = [&](std::string_view name) { return toolkit::croupper_equals(name, wanted); };
        const auto beginning = [&](std::string_view name) { return toolkit::croupper_begins_with(name, wanted); };
        // The two matchers are lambdas of different types, so no single variable can hold either
        // one. That is why the choice is made anew at each call.
        for (const bool by_beginning : {false, true}) {
            // The walk and the search use the same current place, so the walk's answer is kept
            // before the search runs.
            const long expected = by_beginning ? walked(beginning) : walked(equal);
            const bool found = by_beginning ? table.find_first(beginning) : table.find_first(equal);
            // When nobody matches, the walk ends at the place equal to the table's size. The
            // search must then return false and stand there too.
            EXPECT_EQ(found, expected != table.size()) << wanted << (by_beginning ? " ..." : "");
            EXPECT_EQ(table.position(), expected) << wanted << (by_beginning ? " ..." : "");
        }
    }
}

TEST(People, AddAndDeleteReachTheFile) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    BirthdayTable table = BirthdayTable::open_and_order();
    // The name has 39 bytes, three more than the field holds, so "234" is cut off. The literal is
    // split because the digits after \x8E would otherwise be read as part of the hexadecimal
    // escape.
    const std::string long_name =
        "Ana-Marija Kova~i} Bo`i{kovi} Mali\x8E"
        "1234";
    table.add({long_name, CTOD("29.02.80", DateFormat::day_month_year)});
    EXPECT_EQ(table.current(), (Person{long_name.substr(0, kNameWidth), julian_day(1980, 2, 29)}));
    // The second record starts after the header and the seed, at 97 + 45 = 142. It is read while
    // the table is still open, so the addition must have reached the file by then.
    EXPECT_EQ(read_bytes("Kalendic.dbf").substr(97 + 45, 45),
              std::string(" ").append(long_name, 0, kNameWidth).append("19800229"));

    // The birthday of 29 February has the lowest key, which leaves 31 May last.
    table.go_last();  // Ivan Primjeric
    table.remove_current();
    EXPECT_EQ(walk(table), std::vector<std::string>{long_name.substr(0, kNameWidth)});
    // One step past the last person is the end. There the current person is an empty one and a
    // removal changes nothing.
    table.go_last();
    table.skip();
    EXPECT_TRUE(table.at_end());
    EXPECT_EQ(table.current(), Person{});
    table.remove_current();  // at the end: nothing
    EXPECT_EQ(table.size(), 1);
    table.close();
    const std::string b = read_bytes("Kalendic.dbf");
    // The deleted record is gone, not just marked: header, one record and the end byte make 143
    // bytes, and the count in the header is 1 again.
    EXPECT_EQ(b.size(), 97u + 45 + 1);
    EXPECT_EQ(b[4], 1);
}

// An import's changes: people added and birth dates given, in one change; the people in the
// file are walked with their places, those marked deleted left out.
TEST(People, ChangesGatheredAreMadeAtOnce) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    {
        BirthdayTable table = BirthdayTable::open_and_order();
        table.add({"Obrisana", julian_day(1950, 2, 2)});
        table.add({"Ana Horvat", julian_day(1980, 3, 15)});
    }
    std::string b = read_bytes("Kalendic.dbf");
    // Offset 142 is the deletion flag of record 2, Obrisana. An asterisk marks it the way another
    // dBASE program would.
    b[97 + 45] = '*';
    write_bytes("Kalendic.dbf", b);

    BirthdayTable table = BirthdayTable::open_and_order();
    std::vector<std::pair<std::uint32_t, std::string>> seen;
    table.for_each_name(
        [&](BirthdayTable::Place place, std::string_view name) { seen.emplace_back(place.record, std::string(name)); });
    const std::string ana = "Ana Horvat" + std::string(kNameWidth - 10, ' ');
    // The places are record numbers in the file, not positions in birthday order, so 2 is missing
    // and 3 keeps its number. The names come as stored, padded with spaces to the full width,
    // while person_at gives them trimmed.
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::string>>{
                        {1, "Ivan Primjeric" + std::string(kNameWidth - 14, ' ')}, {3, ana}}));
    EXPECT_EQ(table.person_at({3}), (Person{"Ana Horvat", julian_day(1980, 3, 15)}));

    BirthdayChanges changes(table);
    changes.add({"Novi Unos", julian_day(1990, 1, 2)});
    changes.give_birth_date({3}, julian_day(1981, 12, 30));
    // Only new people are counted here, not the birth date given to record 3.
    EXPECT_EQ(changes.added(), 1u);
    table.apply(changes);
    // The order follows the changes without reopening: Ana Horvat moves from 15 March, before Ivan
    // Primjeric, to 30 December, after him.
    EXPECT_EQ(walk(table), (std::vector<std::string>{"Novi Unos", "Ivan Primjeric", "Ana Horvat"}));
    EXPECT_EQ(table.person_at({3}).birth_date, julian_day(1981, 12, 30));
    table.close();
    // Applying changes does not pack the file. Record 2 stays with its mark, so record numbers
    // gathered before the change still point to the same people.
    EXPECT_EQ(read_bytes("Kalendic.dbf")[97 + 45], '*');

    // A new table with the people gathered, only where the name is free.
    BirthdayChanges people(fs::path("Novi.dbf"));
    people.add({"Maja Peri}", julian_day(1997, 1, 1)});
    EXPECT_TRUE(BirthdayTable::create_file("Novi.dbf", people));
    // The name is taken by now, so the second call returns false. The walk below still finds one
    // person, so nothing was added to the file either.
    EXPECT_FALSE(BirthdayTable::create_file("Novi.dbf", people));
    BirthdayTable made = BirthdayTable::open_file_and_order("Novi.dbf");
    EXPECT_EQ(walk(made), std::vector<std::string>{"Maja Peri}"});
}

}  // namespace
}  // namespace kalendici::birthdays

namespace kalendici::birthdays {
namespace {

// The index reads its keys from the stored bytes; they must be the keys of the dates those
// bytes hold, valid or not.
TEST(OrderingKey, FromTheStoredBytesAsFromTheDateTheyHold) {
    // Beside a valid date these are an empty field, blanks, one digit too few, one too many, and
    // eight bytes with dashes or a space among the digits.
    std::vector<std::string> stored = {"", "        ", "1969053", "196905311", "1969-5-3", "19690531", "0000 531"};
    for (const char* year : {"0000", "0001", "1900", "1996", "1999", "2000", "2100"})
        for (int month_day = 0; month_day <= 1399; ++month_day) {
            // Four digits of year and four of month and day, with the closing zero: nine bytes.
            // The counter runs through months 00 to 13 and days 00 to 99, so 229 in the year 1900
            // gives "19000229", a day that year did not have.
            char text[9];
            std::snprintf(text, sizeof text, "%s%04d", year, month_day);
            stored.emplace_back(text);
        }
    // Each place of a valid date holding a byte next to the digits, or far from them.
    for (std::size_t place = 0; place < 8; ++place)
        for (const char near : {'\x00', '/', ':', '?', '@', ' ', '\xb0', '\xb9', '\xff'}) {
            // The date starts whole each time, so just one byte is wrong. The bytes 0xb0 and 0xb9
            // are the digits 0 and 9 with the top bit set, which a check of the low bits alone
            // would accept.
            std::string bytes = "19690531";
            bytes[place] = near;
            stored.push_back(bytes);
        }
    for (const std::string& bytes : stored)
        ASSERT_EQ(ordering_key_of_stored(bytes), ordering_key(platform::dbf::decode_civil_date(bytes)))
            << '"' << bytes << '"';
}

// A delete that cannot write its packed table leaves the file byte for byte as it was, the
// person in it, and says so truly.
TEST(DeletingAPerson, AFailedDeleteLeavesTheFileAsItWas) {
    struct FailureCase {
        const char* what;
        void (*prepare)();  // in the child, before the delete
        const char* reason;
    };
    const FailureCase cases[] = {
        {"full disk",
         [] {
             ::signal(SIGXFSZ, SIG_IGN);
             // The limit is in bytes and applies to any file the child writes. The packed table
             // would need 97 + 45 + 1 = 143, so its writing fails past 100. With the signal
             // ignored, the write returns an error instead of ending the process.
             const rlimit small = {100, 100};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         "Kalendic.dbf se ne može zapisati (brisanje zapisa; tablica je nepromijenjena): File too large"},
        {"no new file in the directory",
         [] {
             // Root may write anything: as a user who may not.
             if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
         },
         "Kalendic.dbf se ne može sažeti: u . se ne može napraviti nova datoteka: Permission denied"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        kalendici::testing::InScratchDirectory directory;
        ensure_table();
        // The temporary table object ends with this statement, before the child opens the file.
        BirthdayTable::open_and_order().add({"Ana", julian_day(1980, 5, 12)});
        ::chmod("Kalendic.dbf", 0666);
        ::chmod(".", 0755);
        const std::string before = read_bytes("Kalendic.dbf");
        // The file size limit and the change of user cannot be undone by an ordinary process, so
        // they are confined to a child. The mode of the directory is shared with the parent, which
        // sets it back afterwards.
        const auto outcome = kalendici::testing::run_in_child([&](std::string& report) {
            // This has to come before the preparation, which may give up root and with it the
            // right to change the directory's mode. The file itself stays writable for everyone,
            // so only the making of a new file is refused.
            if (std::string(c.what) != "full disk") ::chmod(".", 0555);
            c.prepare();
            BirthdayTable table = BirthdayTable::open_and_order();
            try {
                table.remove_current();
            } catch (const platform::TableError& e) {
                // Exit code 0 means that the delete failed with a TableError, as wanted; 1 means
                // that it went through, and 2 that the user could not be changed.
                report = e.what();
                return 0;
            }
            return 1;
        });
        ::chmod(".", 0755);
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.output, c.reason);
        EXPECT_EQ(read_bytes("Kalendic.dbf"), before);
        // Opened again in the parent, where neither the limit nor the other user applies.
        BirthdayTable table = BirthdayTable::open_and_order();
        EXPECT_EQ(walk(table), (std::vector<std::string>{"Ana", "Ivan Primjeric"}));
    }
}

// Two first runs at once in an empty directory: both succeed, and the table holds its seed.
TEST(FirstRun, TwoRunsAtOnceBothSucceedWithOneSeededTable) {
    // Whether the two runs collide depends on timing, so one attempt would prove little. Each
    // starts in a new empty directory.
    for (int attempt = 0; attempt < 300; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        kalendici::testing::InScratchDirectory directory;
        const auto first_run = [](std::string& report) {
            try {
                ensure_table();
                // The size tells a table seeded once, "1", from one that is empty or seeded twice.
                report = std::to_string(BirthdayTable::open().size());
            } catch (const platform::TableError& e) {
                report = e.what();
                return 1;
            }
            return 0;
        };
        // Both processes share the scratch directory. The child leaves through _exit, so it runs
        // no destructors and does not go on with the tests as a second copy of the program.
        const pid_t other = ::fork();
        if (other == 0) {
            std::string ignored;
            const int code = first_run(ignored);
            // The child's string is its own copy, which the parent cannot read, so a failure is
            // printed to standard error.
            if (code != 0) std::fprintf(stderr, "%s\n", ignored.c_str());
            ::_exit(code);
        }
        std::string report;
        const int status = first_run(report);
        // If waitpid filled in nothing, -1 would not count as a normal exit. The checks come after
        // the wait, because a failed ASSERT returns at once and the scratch directory would end
        // while the child still worked in it.
        int other_status = -1;
        ::waitpid(other, &other_status, 0);
        ASSERT_EQ(status, 0) << report;
        ASSERT_EQ(report, "1");
        ASSERT_TRUE(WIFEXITED(other_status) && WEXITSTATUS(other_status) == 0) << other_status;
        // One entry means that neither run left a temporary file or a second table behind.
        ASSERT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    }
}

}  // namespace
}  // namespace kalendici::birthdays
