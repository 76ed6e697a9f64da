// `kalendic --help`, `-h` and `--version`, as every Debian user tries them first: the help of
// "/?" or one version line, in an empty directory that stays empty, on a terminal without
// touching its modes or its screen, and from the window program without a display. Any other
// parameter is read as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/program_end.h"
#include "support/pty_session.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::run_command;

// Without a display, in a UTF-8 locale, with no standard input.
std::string plainly(const std::string& program, const std::string& arguments) {
    return "env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 " + program + " " + arguments + " </dev/null";
}

std::string help_of_question_mark() {
    const kalendici::testing::InScratchDirectory elsewhere;
    const auto help = run_command(plainly(KALENDICI_PROGRAM, "'/?'"));
    EXPECT_EQ(help.status, 0) << help.output;
    return help.output;
}

TEST(UsualOptions, TheHelpAndTheVersionLeaveAnEmptyDirectoryEmpty) {
    const std::string help = help_of_question_mark();
    ASSERT_NE(help.find("K a l e n d i c i  V1.1"), std::string::npos) << help;
    struct OptionCase {
        std::string program;
        std::string arguments;
        std::string output;
    };
    std::vector<OptionCase> cases = {
        {KALENDICI_PROGRAM, "--help", help},
        {KALENDICI_PROGRAM, "-h", help},
        {KALENDICI_PROGRAM, "--version", "kalendic 1.1\n"},
        {KALENDICI_PROGRAM, "--version /U", "kalendic 1.1\n"},
        {KALENDICI_PROGRAM, "//COLOR:16 --help", help},
    };
#ifdef KALENDICI_WINDOW_PROGRAM
    // Without a display: the window program opens no window for what only prints.
    cases.push_back({KALENDICI_PROGRAM, "//GUI --help", help});
    cases.push_back({KALENDICI_WINDOW_PROGRAM, "--help", help});
    cases.push_back({KALENDICI_WINDOW_PROGRAM, "-h", help});
    cases.push_back({KALENDICI_WINDOW_PROGRAM, "--version", "kalendic 1.1\n"});
#endif
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments);
        const kalendici::testing::InScratchDirectory directory;
        const auto result = run_command(plainly(c.program, c.arguments));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, c.output);
        EXPECT_TRUE(fs::is_empty(directory.path()));
    }
}

TEST(UsualOptions, OnATerminalTheyOnlyPrint) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const kalendici::testing::InScratchDirectory directory;
        platform::PtySession session(KALENDICI_PROGRAM, {option});
        EXPECT_TRUE(kalendici::testing::ended_with_status(session.wait_end(), 0));
        // Neither the alternate screen nor the keypad, nor any mode of the terminal.
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
        EXPECT_EQ(session.modes().c_lflag, session.modes_at_start().c_lflag);
        EXPECT_EQ(session.modes().c_iflag, session.modes_at_start().c_iflag);
        EXPECT_TRUE(fs::is_empty(directory.path()));
    }
}

// Only the whole first argument is an option: anything else is the parameter, read as before.
TEST(UsualOptions, EveryOtherParameterIsReadAsBefore) {
    for (const char* parameter : {"--helper", "x--help", "--HELP", "-H", "--help=1", "-hv"}) {
        SCOPED_TRACE(parameter);
        const kalendici::testing::InScratchDirectory directory;
        const auto reminder = run_command(plainly(KALENDICI_PROGRAM, std::string("'") + parameter + "'"));
        EXPECT_EQ(reminder.status, 0);
        EXPECT_NE(reminder.output.find("Tijekom slijedećih 7 dana"), std::string::npos) << reminder.output;
        EXPECT_TRUE(fs::exists("Kalendic.dbf"));
    }
    // The second argument is never read: "12 --help" is the reminder of 12 days.
    const kalendici::testing::InScratchDirectory directory;
    const auto reminder = run_command(plainly(KALENDICI_PROGRAM, "12 --help"));
    EXPECT_NE(reminder.output.find("Tijekom slijedećih 12 dana"), std::string::npos) << reminder.output;
}

}  // namespace
}  // namespace kalendici::app
