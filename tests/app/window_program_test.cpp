// `kalendic //GUI` as users start it: the built programs, without a display, without the window
// program beside kalendic, and writing the help; kalendic itself free of SDL, and kalendic-gui
// free of the terminal backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/xvfb_server.h"

namespace kalendici::app {
namespace {

using testing::run_command;

TEST(WindowProgramTest, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
    const testing::InScratchDirectory scratch;
    struct Case {
        const char* environment;
        const char* shown;
    };
    for (const Case& c : {Case{"env -u DISPLAY -u WAYLAND_DISPLAY", "(DISPLAY i WAYLAND_DISPLAY su prazni)"},
                          Case{"env -u WAYLAND_DISPLAY DISPLAY=:97", "(x11)"}}) {
        SCOPED_TRACE(c.environment);
        const auto result = run_command(std::string(c.environment) + " SDL_VIDEODRIVER=offscreen " KALENDICI_PROGRAM
                                                                     " //GUI </dev/null");
        EXPECT_EQ(result.status, 1);
        // One line, the program's own: nothing from the libraries under SDL.
        EXPECT_EQ(result.output.rfind("kalendic: //GUI: nema grafičkog zaslona " + std::string(c.shown), 0), 0u)
            << result.output;
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
        // Nothing was done on the way: not even the first run's table.
        EXPECT_TRUE(testing::directory_entries(scratch.path()).empty());
    }
}

TEST(WindowProgramTest, WithoutTheWindowProgramBesideItItSaysSo) {
    const testing::InScratchDirectory scratch;
    std::filesystem::copy_file(KALENDICI_PROGRAM, scratch.path() / "kalendic");
    const auto result = run_command((scratch.path() / "kalendic").string() + " //GUI </dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find((scratch.path() / "kalendic-gui").string() + " ne može se pokrenuti"),
              std::string::npos)
        << result.output;
}

TEST(WindowProgramTest, TheTerminalProgramDoesNotLoadSdl) {
    std::ifstream program(KALENDICI_PROGRAM, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(program), {}};
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("libSDL2"), std::string::npos);
    EXPECT_EQ(bytes.find("SDL_CreateWindow"), std::string::npos);
}

// The external symbols that `nm` lists as defined in the file's text, data or read-only data;
// weak ones (inline functions, templates) are left out: any program may hold its own copies.
std::set<std::string> strong_symbols(const std::string& file) {
    const auto listed = run_command("nm --defined-only " + file);
    EXPECT_EQ(listed.status, 0) << listed.output;
    std::set<std::string> symbols;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address;
        std::string kind;
        std::string name;
        if (fields >> address >> kind >> name && kind.size() == 1 &&
            std::string("TDBR").find(kind[0]) != std::string::npos)
            symbols.insert(name);
    }
    return symbols;
}

TEST(WindowProgramTest, TheWindowProgramLinksNoTerminalCode) {
    const std::set<std::string> terminal = strong_symbols(KALENDICI_TERMINAL_LIBRARY);
    const std::set<std::string> window_program = strong_symbols(KALENDICI_WINDOW_PROGRAM);
    ASSERT_FALSE(terminal.empty());
    ASSERT_FALSE(window_program.empty());
    for (const std::string& symbol : terminal) EXPECT_EQ(window_program.count(symbol), 0u) << symbol;
}

// The help is plain text on standard output in the character set of the locale, as the terminal
// program writes it: in a set without the frame's lines they are "?".
TEST(WindowProgramTest, TheHelpFollowsTheLocaleAsInTheTerminalProgram) {
    const testing::XvfbServer server;
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start (apt-get install xvfb)";
    const testing::InScratchDirectory scratch;
    for (const char* locale : {"hr_HR.ISO-8859-2", "hr_HR.UTF-8", "en_US.CP437"}) {
        SCOPED_TRACE(locale);
        const std::string environment = std::string("env -u LANG -u LC_CTYPE LC_ALL=") + locale;
        // Standard output only: what SDL may say on standard error is no part of the help.
        const auto terminal = run_command("(" + environment + " " KALENDICI_PROGRAM " '/?' 2>/dev/null)");
        const auto window = run_command("(" + environment + " DISPLAY=" + server.display() +
                                        " " KALENDICI_PROGRAM " //GUI '/?' 2>/dev/null)");
        EXPECT_EQ(terminal.status, 0);
        EXPECT_EQ(window.status, 0);
        EXPECT_NE(terminal.output.find("K a l e n d i c i  V1.1"), std::string::npos) << terminal.output;
        EXPECT_EQ(window.output, terminal.output);
    }
}

}  // namespace
}  // namespace kalendici::app
