// The built program on unusual standard streams, as schedulers, service managers and shells
// start it: output that cannot be written is a failure with a message, a closed stream never
// lets the table take its place and text meant for it is a failure too, and the help is shown
// with no usable table at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/people_on_disk.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::app {
namespace {

using testing::CommandResult;
using testing::run_command;

const std::string kProgram = std::string("'") + KALENDICI_PROGRAM + "'";
constexpr std::string_view kHelpTitle = "K a l e n d i c i  V1.1";

const std::vector<testing::Person> kPeople = {
    {"Marko Kovac", testing::born(1975, 3, 14)},
    {"Iva Babic", testing::born(1990, 8, 2)},
};
const std::vector<entry::Person> kPeopleOnDisk = {{"Marko Kovac", "1975-03-14"}, {"Iva Babic", "1990-08-02"}};

// Runs the program with `arguments` and the shell's `redirections`; the result's output is what
// it wrote on standard error (and on standard output where that is not redirected).
CommandResult run_kalendic(const std::string& arguments, const std::string& redirections) {
    return run_command("(" + kProgram + " " + arguments + " " + redirections + ")");
}

TEST(StandardStreams, OutputThatCannotBeWrittenIsAFailureWithAMessage) {
    const kalendici::testing::InScratchDirectory directory;
    testing::write_birthday_table(kPeople);
    for (const std::string arguments : {"", "'/?'", "12"}) {
        SCOPED_TRACE(arguments);
        const CommandResult result = run_kalendic(arguments, "> /dev/full");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output.rfind("kalendic: ", 0), 0u) << result.output;
        EXPECT_NE(result.output.find("No space left on device"), std::string::npos) << result.output;
    }
}

TEST(StandardStreams, AClosedStreamNeverBecomesTheTableAndWhatGoesToItFails) {
    const kalendici::testing::InScratchDirectory directory;
    testing::write_birthday_table(kPeople);
    const std::string table_before = kalendici::testing::read_bytes("Kalendic.dbf");
    struct ClosedCase {
        const char* redirections;
        int status;             // of the reminder's text and of the help alike
        bool message_expected;  // on standard error, where that is open
    };
    // clang-format off
    const ClosedCase cases[] = {
        {">&-", 1, true},
        {"<&- >&- 2>&-", 1, false},
        {">&- 2>&-", 1, false},
        {"<&-", 0, false},
        {"2>&-", 0, false},
    };
    // clang-format on
    const std::string message = "kalendic: standardni izlaz ne može se zapisati: Bad file descriptor\n";
    for (const ClosedCase& c : cases) {
        for (const std::string arguments : {"", "'/?'"}) {
            SCOPED_TRACE(std::string(c.redirections) + " " + arguments);
            const CommandResult result = run_kalendic(arguments, c.redirections);
            EXPECT_EQ(result.status, c.status);
            if (c.status != 0) {
                EXPECT_EQ(result.output, c.message_expected ? message : "");
            }
            EXPECT_EQ(kalendici::testing::read_bytes("Kalendic.dbf"), table_before);
            EXPECT_EQ(entry::people_on_disk(), kPeopleOnDisk);
        }
    }
}

TEST(StandardStreams, TheHelpNeedsNoTable) {
    struct TableCase {
        const char* what;
        void (*make)();
    };
    const TableCase cases[] = {
        {"a directory where the table would be made", [] { std::filesystem::create_directory("Kalendic.dbf"); }},
        {"a file that is no dBASE table", [] { kalendici::testing::write_bytes("Kalendic.dbf", "no table here"); }},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        const kalendici::testing::InScratchDirectory directory;
        c.make();
        const CommandResult help = run_kalendic("'/?'", "2>/dev/null");
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.output.find(kHelpTitle), std::string::npos) << help.output;
        // The modes that show people still refuse it.
        EXPECT_EQ(run_kalendic("", "").status, 1);
    }
}

TEST(StandardStreams, TheHelpIsWrittenInTheLocalesCharacterSet) {
    const kalendici::testing::InScratchDirectory directory;
    struct LocaleCase {
        const char* environment;
        std::string corner;  // the help's first character, the frame's top left corner
    };
    const LocaleCase cases[] = {
        {"env -u LC_ALL -u LC_CTYPE -u LANG", "\xE2\x94\x8C"},
        {"env LC_ALL=C", "\xE2\x94\x8C"},
        {"env LC_ALL=POSIX", "\xE2\x94\x8C"},
        {"env LC_ALL= LC_CTYPE=hr_HR.UTF-8", "\xE2\x94\x8C"},
        {"env LC_ALL=en_US.CP437", "\xDA"},
        {"env LC_ALL=hr_HR.ISO-8859-2", "?"},
        {"env LC_ALL=ru_RU.KOI8-R", "\x82"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.environment);
        const CommandResult help = run_command(std::string(c.environment) + " " + kProgram + " '/?'");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.output.substr(0, 2 + c.corner.size()), "\n " + c.corner);
        EXPECT_NE(help.output.find(kHelpTitle), std::string::npos);
    }
}

}  // namespace
}  // namespace kalendici::app
