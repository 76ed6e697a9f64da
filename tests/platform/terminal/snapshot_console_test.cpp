/*
 * Draws on a ScreenModel and compares the text that screen_text makes of it, then drives a
 * SnapshotConsole that writes to a pipe and compares what comes out of the other end.
 * CapturedOutput owns both ends of the pipe, so each test declares it before the console that
 * borrows its descriptor. The console's clock moves by the length of the waits, tones and pauses
 * asked for, which is why the tests can expect exact times.
 */
#include "platform/terminal/snapshot_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/console/input_closed.h"
#include "platform/terminal/screen_text.h"
#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

using namespace std::chrono_literals;

// The picture itself does not matter: the test needs a glyph loaded at a code, not a certain
// shape.
constexpr GlyphBitmap kSomeGlyph{};

TEST(ScreenText, RowsAsTheTerminalShowsThemTrimmed) {
    struct TextCase {
        const char* name;
        std::function<void(ScreenModel&)> draw;
        std::string expected;
    };
    // Rows above the last drawn one give empty lines and rows below it give nothing: an x at row
    // 2, column 3 becomes two newlines, three blanks, the x and its own newline.
    const TextCase cases[] = {
        {"a blank screen", [](ScreenModel&) {}, ""},
        {"trailing blanks", [](ScreenModel& s) { s.write(0, 0, "Danas   ", 0x1F); }, "Danas\n"},
        {"down to the last drawn row", [](ScreenModel& s) { s.write(2, 3, "x", 0x07); }, "\n\n   x\n"},
        {"blanks inside a row stay", [](ScreenModel& s) { s.write(0, 0, "a  b", 0x07); }, "a  b\n"},
        {"code 0 is a blank", [](ScreenModel& s) { s.write(0, 0, std::string("a\0\0", 3), 0x07); }, "a\n"},
        {"the standard font", [](ScreenModel& s) { s.write(0, 0, "slijede}ih \xDB\xC4", 0x07); }, "slijede}ih █─\n"},
        {"the custom font",
         [](ScreenModel& s) {
             // A glyph loaded at a code changes the character that code is shown as: 0x7D turns
             // from } into ć and 0xC4 from ─ into ▔, while 0xDB, not loaded, stays █.
             s.load_glyphs(0x7D, {&kSomeGlyph, 1});
             s.load_glyphs(0xC4, {&kSomeGlyph, 1});
             s.write(0, 0, "slijede}ih \xDB\xC4", 0x07);
         },
         "slijedećih █▔\n"},
        {"control codes as their glyphs", [](ScreenModel& s) { s.write(0, 0, "\x1b[2J\x07", 0x07); }, "←[2J•\n"},
        {"the last cell", [](ScreenModel& s) { s.put(kRows - 1, kColumns - 1, '#', 0x07); },
         std::string(kRows - 1, '\n') + std::string(kColumns - 1, ' ') + "#\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenModel screen;
        c.draw(screen);
        EXPECT_EQ(screen_text(screen), c.expected);
    }
}

// What a console writes to its output descriptor, read back.
class CapturedOutput {
public:
    // Without O_NONBLOCK the last read in take() would wait for ever, since this object keeps the
    // write end open and the pipe never reports its end.
    CapturedOutput() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK), 0); }
    ~CapturedOutput() {
        close(fds_[0]);
        close(fds_[1]);
    }
    int fd() const { return fds_[1]; }
    std::string take() {
        std::string text;
        char buffer[4096];
        // Reads until the pipe is empty, where read answers -1, so each take() returns only what
        // was written since the one before.
        for (ssize_t count; (count = read(fds_[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }

private:
    int fds_[2] = {-1, -1};
};

TEST(SnapshotConsole, EachWaitWritesTheScreenAndEndsAtOnce) {
    CapturedOutput output;
    SnapshotConsole console(output.fd());
    console.screen().write(1, 2, "Kalendici", 0x4F);
    EXPECT_EQ(console.wait_key(12), 0);
    EXPECT_EQ(console.elapsed(), 12s);
    EXPECT_EQ(output.take(), "\n  Kalendici\n");

    // The screen keeps its contents between waits: four letters written over "Kalendici" leave
    // "Novondici", and the clock goes on from 12 to 15 seconds.
    console.screen().write(1, 2, "Novo", 0x4F);
    EXPECT_EQ(console.wait_key(3), 0);
    EXPECT_EQ(console.elapsed(), 15s);
    EXPECT_EQ(output.take(), "\n  Novondici\n");

    // No key ever comes: a wait without limit ends the run, one without a wait writes nothing.
    EXPECT_EQ(console.peek_key(), 0);
    EXPECT_EQ(console.wait_key(), 0);
    EXPECT_EQ(output.take(), "");
    // Zero seconds means no limit, unlike the call without an argument above.
    EXPECT_THROW(console.wait_key(0), InputClosed);
}

TEST(SnapshotConsole, TonesAndPausesOnlyMoveTheClock) {
    CapturedOutput output;
    SnapshotConsole console(output.fd());
    console.tone(60, 10);
    console.pause_ms(300);
    // A tone's length is counted in clock ticks and a pause in milliseconds; the tone's pitch has
    // no part in the sum.
    EXPECT_EQ(console.elapsed(), 10 * kClockTick + 300ms);
    EXPECT_EQ(output.take(), "");
}

TEST(SnapshotConsole, PlainLinesFollowTheLocalesCharacterSet) {
    struct LocaleCase {
        const char* locale;
        std::string expected;
    };
    // The three bytes are ■, ┌ and ─ in code page 437: they pass unchanged to a CP437 locale, and
    // become question marks in ISO-8859-2, which has none of them.
    const LocaleCase cases[] = {
        {"C.UTF-8", "\nslijede}ih \xE2\x96\xA0 \xE2\x94\x8C\xE2\x94\x80\n"},
        {"C", "\nslijede}ih \xE2\x96\xA0 \xE2\x94\x8C\xE2\x94\x80\n"},
        {"hr_HR.CP437", "\nslijede}ih \xFE \xDA\xC4\n"},
        {"hr_HR.ISO-8859-2", "\nslijede}ih ? ??\n"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.locale);
        // LC_ALL outranks the other locale variables, and it is set before the console is made, so
        // it holds whenever the console reads it.
        const kalendici::testing::ScopedVariable locale("LC_ALL", c.locale);
        CapturedOutput output;
        SnapshotConsole console(output.fd());
        console.new_line("slijede}ih \xFE \xDA\xC4");
        console.new_line();
        EXPECT_EQ(output.take(), c.expected);
    }
}

}  // namespace
}  // namespace kalendici::platform
