// `kalendic //GUI` as users start it: the built programs, without a display, on a display that
// never answers, and without the window program beside kalendic; SIGTERM and SIGINT wherever it
// waits; writing the help; kalendic itself free of SDL, and kalendic-gui free of the terminal
// backend.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"
#include "support/window_process.h"
#include "support/xvfb_server.h"

namespace kalendici::app {
namespace {

using testing::run_command;

// An X display that takes connections and never answers them, as a stale forwarded display
// does: a TCP port of the X range (6000 + N) that listens, the connections left waiting in its
// queue. The display is "127.0.0.1:N".
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 150; number < 250 && display_.empty(); ++number) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 16) == 0) {
                fd_ = fd;
                display_ = "127.0.0.1:" + std::to_string(number);
            } else {
                ::close(fd);
            }
        }
    }
    ~SilentDisplay() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    // Empty when no port was free.
    const std::string& display() const { return display_; }

private:
    int fd_ = -1;
    std::string display_;
};

// Runs `body` on the window program (the reminder, in a scratch directory, its path given)
// started on each kind of display that does not answer: a silent port, and an Xvfb of the
// test's own, stopped.
void on_each_unanswering_display(
    const std::function<void(testing::WindowProgram& program, const std::filesystem::path& directory)>& body) {
    for (const bool stopped_server : {false, true}) {
        SCOPED_TRACE(stopped_server ? "a stopped X server" : "a port that never answers");
        std::optional<SilentDisplay> silent;
        std::optional<testing::XvfbServer> stopped;
        if (stopped_server) {
            stopped.emplace();
            stopped->stop();
        } else {
            silent.emplace();
        }
        const std::string display = stopped_server ? stopped->display() : silent->display();
        ASSERT_FALSE(display.empty());
        const testing::InScratchDirectory scratch;
        testing::WindowProgram program(display, "software", {});
        body(program, scratch.path());
    }
}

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

TEST(WindowProgramTest, ADisplayThatNeverAnswersIsRefusedAfterFiveSeconds) {
    on_each_unanswering_display([](testing::WindowProgram& program, const std::filesystem::path& directory) {
        const auto started = std::chrono::steady_clock::now();
        const std::optional<testing::WindowProgramEnd> end = program.wait_end(std::chrono::seconds(15));
        ASSERT_TRUE(end) << "the program waits on the display";
        EXPECT_EQ(*end, (testing::WindowProgramEnd{false, 1}));
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(testing::read_bytes("errors.txt"),
                  "kalendic: //GUI: nema grafičkog zaslona (x11): ne odgovara ni nakon 5 s\n");
        // Nothing was done on the way: not even the first run's table.
        EXPECT_EQ(testing::directory_entries(directory), std::vector<std::string>{"errors.txt"});
    });
}

TEST(WindowProgramTest, SigtermAndSigintEndItAtOnceWhereverItWaitsOnTheDisplay) {
    for (const int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        // Waiting for a display that never answers, at the start.
        on_each_unanswering_display([&](testing::WindowProgram& program, const std::filesystem::path&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            program.send_signal(signal_number);
            EXPECT_EQ(program.wait_end(std::chrono::seconds(2)), (testing::WindowProgramEnd{true, signal_number}));
        });
        // In the entry mode, its window open, when the server stops: the table stays as it is.
        const testing::InScratchDirectory scratch;
        testing::write_birthday_table(std::vector<testing::Person>{{"Marko Kovac", testing::born(1975, 3, 14)}});
        const std::string table_before = testing::read_bytes("Kalendic.dbf");
        const testing::XvfbServer server;
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        testing::WindowProgram program(server.display(), "software", {"/U"});
        ASSERT_TRUE(server.runs("xdotool search --sync --onlyvisible --name '^Kalendici$'"));
        server.stop();
        program.send_signal(signal_number);
        EXPECT_EQ(program.wait_end(std::chrono::seconds(2)), (testing::WindowProgramEnd{true, signal_number}));
        server.resume();
        EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), table_before);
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
