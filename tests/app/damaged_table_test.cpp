// The corpus of damaged and foreign files (made by tests/platform/table/make_damaged_tables.py):
// each is refused with a message that names the file and the fault, and is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/program_end.h"
#include "support/pty_session.h"
#include "support/table_corpus.h"
#include "support/table_files.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::read_bytes;

// One line of the corpus list: the damaged file's name and the words its refusal must contain.
struct DamagedCase {
    std::string name;
    std::string fault;
};

// Has the script write the files into the directory, then takes the first two columns of each line
// of its list.
std::vector<DamagedCase> make_corpus(const fs::path& directory) {
    std::vector<DamagedCase> cases;
    for (const auto& line :
         kalendici::testing::make_table_corpus("tests/platform/table/make_damaged_tables.py", directory, "cases.tsv"))
        cases.push_back({line.at(0), line.at(1)});
    return cases;
}

TEST(DamagedTables, AreRefusedAndLeftAsTheyWere) {
    kalendici::testing::InScratchDirectory directory;
    const auto cases = make_corpus("corpus");
    // With no cases the loop below would pass without having tested anything.
    ASSERT_FALSE(cases.empty());
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path place = kalendici::testing::place_corpus_table("corpus", c.name);
        const std::string before = read_bytes(place / "Kalendic.dbf");
        // The expected way out is the TableError. An open that returns is recorded as a failure,
        // and an exception of another type is not caught here, so it fails the test too.
        try {
            birthdays::BirthdayTable::open_and_order(place);
            ADD_FAILURE() << "opened";
        } catch (const platform::TableError& e) {
            const std::string message = e.what();
            // A search backwards from position 0 can match only at the very start, so the message
            // must begin with the full path and a space, not merely contain them.
            EXPECT_EQ(message.rfind((place / "Kalendic.dbf").string() + " ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
        EXPECT_EQ(read_bytes(place / "Kalendic.dbf"), before);
        // The one entry is the table itself: a refused open must leave no further file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), 1);
    }
}

// Both modes that open the table end with the message and status 1, the file untouched.
TEST(DamagedTables, EndEveryModeThatOpensTheTable) {
    kalendici::testing::InScratchDirectory directory;
    const auto cases = make_corpus("corpus");
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path place = fs::absolute(kalendici::testing::place_corpus_table("corpus", c.name));
        const std::string before = read_bytes(place / "Kalendic.dbf");
        // The message names the file, then the fault.
        const auto names_the_fault = [&](const std::string& output) {
            // The name may stand anywhere in the output, since a whole program run is searched
            // here and not a bare message. Looking for the fault from that point on enforces the
            // order of the two.
            const auto file = output.find("Kalendic.dbf ");
            return file != std::string::npos && output.find(c.fault, file) != std::string::npos;
        };

        // Without arguments the program runs as the reminder; it is started in the table's folder,
        // where it looks for its file.
        const auto reminder = kalendici::testing::run_command("cd " + place.string() + " && " KALENDICI_PROGRAM);
        EXPECT_EQ(reminder.status, 1);
        EXPECT_TRUE(names_the_fault(reminder.output)) << reminder.output;

        {
            const kalendici::testing::InDirectory inside(place);
            platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
            // The end is awaited before the output is read, since output taken from a running
            // program could still lack the message.
            EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 1));
            EXPECT_TRUE(names_the_fault(entry.output())) << entry.output();
        }

        // Compared after both runs, so a change made by either mode shows up here.
        EXPECT_EQ(read_bytes(place / "Kalendic.dbf"), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), 1);
    }
}

}  // namespace
}  // namespace kalendici::app
