// The table file against independent dBASE programs (Debian's python3-dbfread, python3-dbf,
// GDAL and shapelib): what the program writes they read as the same people, what they write
// the program reads and leaves readable to them, and the quirks of such files are taken and
// kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "birthdays/dates.h"
#include "platform/base/julian_day.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_corpus.h"
#include "support/table_files.h"

namespace kalendici::birthdays {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::little_endian;
using kalendici::testing::read_bytes;
using kalendici::testing::run_command;
using kalendici::testing::system_python;
using platform::julian_day;

// A person as the peers print them: "NAME|YYYY-MM-DD", trailing blanks dropped, no date empty.
using People = std::vector<std::string>;

std::string person(std::string_view name, std::int32_t date) {
    std::string text(name);
    text += '|';
    if (date != 0) {
        const platform::CivilDate c = platform::civil_date(date);
        char iso[11];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", c.year, c.month, c.day);
        text += iso;
    }
    return text;
}

// The people of the table in the directory, in the order of the file, as the program reads them.
People program_reads(const fs::path& directory) {
    BirthdayTable table = BirthdayTable::open(directory);
    People people;
    for (table.go_first(); !table.at_end(); table.skip()) {
        const Person read = table.current();
        people.push_back(person(read.name, read.birth_date));
    }
    return people;
}

struct Peer {
    const char* name;     // as peer_tables.py knows it
    const char* package;  // the Debian package that brings it
    const char* probe;    // a command that succeeds where it is installed
    bool writes;
};

const Peer kPeers[] = {
    {"dbfread", "python3-dbfread", "import dbfread", false},
    {"dbf", "python3-dbf", "import dbf", true},
    {"gdal", "gdal-bin", "import shutil, sys; sys.exit(not shutil.which('ogr2ogr'))", true},
    {"shapelib", "shapelib", "import shutil, sys; sys.exit(not shutil.which('dbfadd'))", true},
};

bool installed(const Peer& peer) { return run_command(system_python() + " -c \"" + peer.probe + "\"").status == 0; }

std::string peer_tables(const std::string& arguments) {
    return system_python() + " " KALENDICI_SOURCE_DIR "/tests/birthdays/peer_tables.py " + arguments;
}

People lines(const std::string& text) {
    People people;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) people.push_back(line);
    return people;
}

People peer_reads(const Peer& peer, const fs::path& file) {
    const auto result = run_command(peer_tables("read " + std::string(peer.name) + " " + file.string()));
    EXPECT_EQ(result.status, 0) << result.output;
    return lines(result.output);
}

void peer_writes(const Peer& peer, const fs::path& file, const People& people) {
    const fs::path input = file.string() + ".people";
    {
        std::ofstream out(input, std::ios::binary);
        for (const std::string& p : people) out << p << '\n';
    }
    const auto result =
        run_command(peer_tables("write " + std::string(peer.name) + " " + file.string() + " < " + input.string()));
    ASSERT_EQ(result.status, 0) << result.output;
    fs::remove(input);
}

// Every 7-bit letter, a name of the whole width, an empty date, 29 February.
const std::vector<std::pair<std::string, std::string>> kPeople = {
    {"@eljko [imi}", "15.03.62"},
    {"\\uro ]iri~", "01.01.71"},
    {"^edomir `u|i{", "31.12.85"},
    {"Ana-Marija Horvat Kova~i} Bo`i{kovi}", "29.02.80"},
    {"Bez datuma", ""},
};

TEST(Interoperability, WhatTheProgramWritesEveryPeerReadsAsTheSamePeople) {
    kalendici::testing::InScratchDirectory directory;
    ensure_table();
    {
        BirthdayTable table = BirthdayTable::open_and_order();
        for (const auto& [name, date] : kPeople) {
            table.add({name, CTOD(date, DateFormat::day_month_year)});
        }
        table.add({"Odlazi", julian_day(1990, 7, 7)});
        ASSERT_TRUE(table.find_first([](std::string_view name) { return name.starts_with("Odlazi"); }));
        table.remove_current();
    }
    const People expected = program_reads(".");
    ASSERT_EQ(expected.size(), kPeople.size() + 1);
    EXPECT_EQ(expected[4], "Ana-Marija Horvat Kova~i} Bo`i{kovi}|1980-02-29");
    for (const Peer& peer : kPeers) {
        SCOPED_TRACE(peer.name);
        if (!installed(peer)) {
            ADD_FAILURE() << peer.package << " is not installed";
            continue;
        }
        EXPECT_EQ(peer_reads(peer, "Kalendic.dbf"), expected);
    }
}

TEST(Interoperability, WhatAPeerWritesTheProgramReadsAndLeavesReadable) {
    People written = {"Ivan Primjeric|1969-05-31"};
    for (const auto& [name, date] : kPeople) {
        written.push_back(person(name, CTOD(date, DateFormat::day_month_year)));
    }
    for (const Peer& peer : kPeers) {
        if (!peer.writes) continue;
        SCOPED_TRACE(peer.name);
        if (!installed(peer)) {
            ADD_FAILURE() << peer.package << " is not installed";
            continue;
        }
        kalendici::testing::InScratchDirectory directory;
        peer_writes(peer, "Kalendic.dbf", written);
        EXPECT_EQ(program_reads("."), written);
        {
            BirthdayTable table = BirthdayTable::open_and_order();
            table.add({"Novi ~ovjek", julian_day(2001, 6, 15)});
            ASSERT_TRUE(table.find_first([](std::string_view name) { return name.starts_with("Bez datuma"); }));
            table.remove_current();
        }
        People now = written;
        now.erase(now.end() - 1);
        now.push_back("Novi ~ovjek|2001-06-15");
        EXPECT_EQ(program_reads("."), now);
        EXPECT_EQ(peer_reads(peer, "Kalendic.dbf"), now);
    }
}

struct Quirk {
    std::string name;
    People people;
};

// The manifest has a line for each person: the table, the name, the birth date.
std::vector<Quirk> make_quirks(const fs::path& directory) {
    std::vector<Quirk> quirks;
    for (const auto& line : kalendici::testing::make_table_corpus("tests/platform/table/make_peer_quirk_tables.py",
                                                                  directory, "quirks.tsv")) {
        if (quirks.empty() || quirks.back().name != line.at(0)) quirks.push_back({line.at(0), {}});
        quirks.back().people.push_back(line.at(1) + "|" + line.at(2));
    }
    return quirks;
}

TEST(Interoperability, QuirksOfOtherProgramsAreTakenAndKept) {
    kalendici::testing::InScratchDirectory directory;
    const auto quirks = make_quirks("quirks");
    ASSERT_FALSE(quirks.empty());
    for (const Quirk& quirk : quirks) {
        SCOPED_TRACE(quirk.name);
        const fs::path place = kalendici::testing::place_corpus_table("quirks", quirk.name);
        const std::string before = read_bytes(place / "Kalendic.dbf");
        EXPECT_EQ(program_reads(place), quirk.people);
        {
            BirthdayTable table = BirthdayTable::open_and_order(place);
            table.add({"Prolazni", julian_day(1999, 9, 9)});
            table.remove_current();
        }
        EXPECT_EQ(program_reads(place), quirk.people);
        // Everything of the header but its date and count, and every record, byte for byte;
        // what lay after the counted records is gone with the pack.
        const std::string after = read_bytes(place / "Kalendic.dbf");
        const std::size_t header = little_endian(before, 8, 2);
        const std::size_t records = std::size_t{little_endian(before, 4, 4)} * little_endian(before, 10, 2);
        ASSERT_EQ(after.size(), header + records + 1);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(little_endian(after, 4, 4), little_endian(before, 4, 4));
        EXPECT_EQ(after.substr(8, header - 8), before.substr(8, header - 8));
        EXPECT_EQ(after.substr(header, records), before.substr(header, records));
        EXPECT_EQ(after.back(), '\x1A');
    }
}

}  // namespace
}  // namespace kalendici::birthdays
