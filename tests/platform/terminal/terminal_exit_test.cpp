// The terminal backend in a real pseudo-terminal: every way out gives the terminal back as it
// was found, a stop and a continue give it back and take it again, keys arrive decoded in raw
// mode, a resize redraws. Runs a small program of the tests' own and, where it is built, the
// program itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include "platform/terminal/terminal_session.h"
#include "support/current_directory.h"
#include "support/pty_session.h"

namespace kalendici::platform {
namespace {

::testing::AssertionResult same_modes(const termios& found, const termios& left) {
    const bool same = found.c_iflag == left.c_iflag && found.c_oflag == left.c_oflag && found.c_cflag == left.c_cflag &&
                      found.c_lflag == left.c_lflag && std::memcmp(found.c_cc, left.c_cc, sizeof found.c_cc) == 0 &&
                      cfgetispeed(&found) == cfgetispeed(&left) && cfgetospeed(&found) == cfgetospeed(&left);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "modes found iflag " << found.c_iflag << " oflag "
                                         << found.c_oflag << " cflag " << found.c_cflag << " lflag " << found.c_lflag
                                         << ", left iflag " << left.c_iflag << " oflag " << left.c_oflag << " cflag "
                                         << left.c_cflag << " lflag " << left.c_lflag;
}

bool ends_with(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The terminal is as the program found it: modes, the main screen, a visible cursor, no mouse
// reports.
void expect_given_back(const PtySession& session) {
    EXPECT_TRUE(same_modes(session.modes_at_start(), session.modes()));
    EXPECT_TRUE(ends_with(session.output(), kLeaveScreen));
    EXPECT_TRUE(ends_with(session.output(), "\x1b[?1049l\x1b[?25h")) << "main screen, then the cursor";
    EXPECT_FALSE(session.screen().alternate_screen());
    EXPECT_TRUE(session.screen().cursor_visible());
    EXPECT_FALSE(session.screen().mouse_reporting());
}

// The terminal is the program's: raw mode, its screen, mouse reports.
void expect_taken(const PtySession& session) {
    EXPECT_FALSE(same_modes(session.modes_at_start(), session.modes())) << "raw mode while it runs";
    EXPECT_TRUE(session.screen().alternate_screen());
    EXPECT_TRUE(session.screen().mouse_reporting());
}

struct Subject {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    // A text the first screen shows once the program waits for a key.
    std::string ready_text;
};

std::vector<Subject> subjects() {
    std::vector<Subject> all{{"probe", TERMINAL_PROBE, {}, "READY"}};
#ifdef KALENDICI_PROGRAM
    all.push_back({"reminder", KALENDICI_PROGRAM, {}, "Kalendici V1.1"});
    all.push_back({"entry mode", KALENDICI_PROGRAM, {"/U"}, "Unos imena"});
#endif
    return all;
}

TEST(TerminalExit, EachSignalGivesTheTerminalBackAsFound) {
    constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGUSR1};
    for (const Subject& subject : subjects()) {
        for (const int signal_number : kSignals) {
            SCOPED_TRACE(std::string(subject.name) + ", " + strsignal(signal_number));
            const kalendici::testing::InScratchDirectory directory;
            PtySession session(subject.program, subject.arguments, shell_modes());
            ASSERT_TRUE(session.wait_for_text(subject.ready_text));
            expect_taken(session);
            session.send_signal(signal_number);
            const std::optional<ProgramEnd> end = session.wait_end();
            ASSERT_TRUE(end);
            EXPECT_TRUE(end->signalled) << "ended by exit status " << end->value;
            EXPECT_EQ(end->value, signal_number) << "it dies of the signal it got";
            expect_given_back(session);
        }
    }
}

TEST(TerminalExit, EveryOtherWayOutGivesTheTerminalBack) {
    struct WayOut {
        const char* name;
        std::string keys;  // typed, else the signal is sent
        int signal_number;
        ProgramEnd end;
        std::string after_restore;  // what may follow the restore: the error message
    };
    const WayOut ways[] = {
        {"normal end", "q", 0, {false, 0}, ""},
        {"engine error", "e", 0, {false, 1}, "terminal_probe: the table cannot be written\r\n"},
        {"exit() past the destructors", "x", 0, {false, 4}, ""},
        {"abort inside the program", "a", 0, {true, SIGABRT}, ""},
        {"SIGINT from outside", "", SIGINT, {true, SIGINT}, ""},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        PtySession session(TERMINAL_PROBE, {}, shell_modes());
        ASSERT_TRUE(session.wait_for_text("READY"));
        expect_taken(session);
        if (way.keys.empty())
            session.send_signal(way.signal_number);
        else
            session.type(way.keys);
        const std::optional<ProgramEnd> end = session.wait_end();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->signalled, way.end.signalled);
        EXPECT_EQ(end->value, way.end.value);
        EXPECT_TRUE(same_modes(session.modes_at_start(), session.modes()));
        const std::size_t restore = session.output().rfind(kLeaveScreen);
        ASSERT_NE(restore, std::string::npos);
        EXPECT_EQ(session.output().substr(restore + kLeaveScreen.size()), way.after_restore);
        EXPECT_FALSE(session.screen().alternate_screen());
        EXPECT_TRUE(session.screen().cursor_visible());
        EXPECT_FALSE(session.screen().mouse_reporting());
    }
}

TEST(TerminalExit, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
    for (const Subject& subject : subjects()) {
        SCOPED_TRACE(subject.name);
        const kalendici::testing::InScratchDirectory directory;
        PtySession session(subject.program, subject.arguments, shell_modes());
        ASSERT_TRUE(session.wait_for_text(subject.ready_text));

        session.send_signal(SIGTSTP);
        ASSERT_TRUE(session.wait_until([&] { return session.stopped(); }));
        expect_given_back(session);

        const std::size_t before_continue = session.output().size();
        session.send_signal(SIGCONT);
        ASSERT_TRUE(session.wait_until([&] { return session.times_continued() == 1; }));
        // The screen comes back whole: the alternate screen, a cleared terminal, every cell.
        ASSERT_TRUE(session.wait_until([&] {
            const std::string since = session.output().substr(before_continue);
            const std::size_t entered = since.find(kEnterScreen);
            return entered != std::string::npos && since.find("\x1b[2J", entered) != std::string::npos &&
                   session.screen().alternate_screen();
        }));
        ASSERT_TRUE(session.wait_for_text(subject.ready_text));
        expect_taken(session);

        session.send_signal(SIGTERM);
        ASSERT_TRUE(session.wait_end());
        expect_given_back(session);
    }
}

#ifdef KALENDICI_PROGRAM
TEST(TerminalExit, AClickThatEndsTheReminderLeavesNothingForTheShell) {
    // The press ends the reminder; its release, which the terminal made while it still sent
    // reports, comes later, as over a slow link. It is read before the terminal is given back,
    // so that the shell never gets it as typed text, nor echoes it.
    const kalendici::testing::InScratchDirectory directory;
    PtySession session(KALENDICI_PROGRAM, {}, shell_modes());
    ASSERT_TRUE(session.wait_for_text("Kalendici V1.1"));
    const std::string press = session.mouse_button(12, 40, true);
    const std::string release = session.mouse_button(12, 40, false);
    ASSERT_FALSE(press.empty());
    ASSERT_FALSE(release.empty());
    session.type(press);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    session.wait_until([&] { return std::chrono::steady_clock::now() >= until; });
    session.type(release);
    const std::optional<ProgramEnd> end = session.wait_end();
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->signalled);
    EXPECT_EQ(end->value, 0);
    expect_given_back(session);
    EXPECT_EQ(session.unread_input(), "");
}
#endif

TEST(TerminalInput, KeysArriveDecodedInRawMode) {
    struct TypedKey {
        const char* name;
        std::string bytes;
        const char* shown;
    };
    // Each key differs from the one before, so that the screen changes every time.
    const TypedKey keys[] = {
        {"Ctrl+C is a key, no interrupt", "\x03", "KEY 003"},
        {"Ctrl+Z is a key, no stop", "\x1a", "KEY 026"},
        {"Ctrl+\\ is a key, no quit", "\x1c", "KEY 028"},
        {"a lone Esc after the time-out", "\x1b", "KEY 027"},
        {"an arrow", "\x1b[A", "KEY 005"},
        {"keypad Enter", "\x1bOM", "KEY 013"},
        {"a Croatian letter", "\xc4\x8d", "KEY 126"},
        {"Backspace", "\x7f", "KEY 008"},
        {"Enter", "\r", "KEY 013"},
        {"Ctrl+S, no flow control", "\x13", "KEY 019"},
    };
    PtySession session(TERMINAL_PROBE, {}, shell_modes());
    ASSERT_TRUE(session.wait_for_text("READY"));
    for (const TypedKey& key : keys) {
        SCOPED_TRACE(key.name);
        session.type(key.bytes);
        EXPECT_TRUE(session.wait_for_text(key.shown)) << session.screen().row_text(4);
    }
    session.type("q");
    ASSERT_TRUE(session.wait_end());
    expect_given_back(session);
}

TEST(TerminalSize, AResizeRedrawsTheWholeScreenAtTheNewSize) {
    struct Resize {
        int rows, columns;
        const char* redrawn;  // a text the new frame draws
        const char* row_2;    // what row 2 then shows
    };
    const Resize resizes[] = {
        {10, 40, "KEY 000", "          READY"},
        {4, 12, "RE", "          RE"},  // the last row holds the notice of a small window
        {25, 80, "KEY 000", "          READY"},
        {30, 100, "KEY 000", "          READY"},
    };
    PtySession session(TERMINAL_PROBE, {}, shell_modes());
    ASSERT_TRUE(session.wait_for_text("KEY 000"));
    for (const Resize& resize : resizes) {
        SCOPED_TRACE(std::to_string(resize.rows) + "x" + std::to_string(resize.columns));
        const std::size_t before = session.output().size();
        session.resize(resize.rows, resize.columns);
        EXPECT_TRUE(session.wait_until([&] {
            const std::size_t cleared = session.output().find("\x1b[2J", before);
            return cleared != std::string::npos && session.output().find(resize.redrawn, cleared) != std::string::npos;
        }));
        EXPECT_EQ(session.screen().row_text(2), resize.row_2);
        EXPECT_EQ(session.screen().scrolled_lines(), 0);
    }
    session.type("q");
    ASSERT_TRUE(session.wait_end());
    expect_given_back(session);
}

TEST(TerminalSize, AStormOfResizesEndsDrawnWholeAtTheLastSize) {
    PtySession session(TERMINAL_PROBE, {}, shell_modes());
    ASSERT_TRUE(session.wait_for_text("KEY 000"));
    // Reads until the program has written nothing for a moment.
    const auto read_until_quiet = [&session] {
        session.wait_until([&session, last = std::string::npos]() mutable {
            const bool quiet = session.output().size() == last;
            last = session.output().size();
            return quiet;
        });
    };
    // Each resize lands wherever the program happens to be: drawing, deciding to wait, waiting.
    for (int round = 0; round < 300; ++round) {
        session.resize(round % 2 ? 12 : 30, round % 2 ? 40 : 100);
        if (round % 10 == 0) session.wait_until([reads = 0]() mutable { return reads++ > 0; });
    }
    read_until_quiet();
    const std::size_t before = session.output().size();
    session.resize(25, 80);
    EXPECT_TRUE(session.wait_until([&] {
        const std::size_t cleared = session.output().find("\x1b[2J", before);
        return cleared != std::string::npos && session.output().find("KEY 000", cleared) != std::string::npos;
    }));
    read_until_quiet();
    EXPECT_EQ(session.screen().row_text(2), "          READY");
    EXPECT_EQ(session.screen().scrolled_lines(), 0);
    session.type("q");
    ASSERT_TRUE(session.wait_end());
    expect_given_back(session);
}

TEST(NotATerminal, TheScreenIsWrittenAsTextAndTheWaitsEndAtOnce) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t program = fork();
    if (program == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        execl(TERMINAL_PROBE, TERMINAL_PROBE, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    close(output[0]);
    int status = 0;
    waitpid(program, &status, 0);
    // Each wait writes the screen: the one of at most 12 seconds, then the one without limit,
    // which ends the run since no key can come.
    const std::string screen = "\n\n          READY\n\n          KEY 000\n";
    EXPECT_EQ(text, screen + screen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kalendici::platform
