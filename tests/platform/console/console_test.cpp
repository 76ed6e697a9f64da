/*
 * Checks key waits, type-ahead, tones, pauses and plain lines on a HeadlessConsole, and what the
 * video functions do to its ScreenModel. Keys enter through type_keys, queue_keys or an idle
 * callback and leave through wait_key, while elapsed() and frames_shown() tell what a call cost in
 * time and frames. Both counters run on through a test, so the order of calls matters and a later
 * total includes the earlier steps. The last two tests need no console and use a bare ScreenModel
 * and the code page 437 conversions.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "platform/base/cp437.h"
#include "platform/console/headless_console.h"
#include "platform/console/input_closed.h"
#include "platform/console/vestiges.h"
#include "platform/console/video_kit.h"

namespace kalendici::platform {
namespace {

using namespace std::chrono_literals;

TEST(KeyWait, TheThreeTimeOutForms) {
    HeadlessConsole console;
    // No argument: no wait, nothing shown.
    EXPECT_EQ(console.wait_key(), 0);
    EXPECT_EQ(console.elapsed(), 0s);
    EXPECT_EQ(console.frames_shown(), 0);

    // t > 0: at most t seconds.
    EXPECT_EQ(console.wait_key(12), 0);
    EXPECT_EQ(console.elapsed(), 12s);
    EXPECT_EQ(console.frames_shown(), 1);

    console.type_keys({'x'});
    EXPECT_EQ(console.wait_key(3), 'x');
    // The key was already in the buffer, so the wait of up to 3 seconds takes no time and the
    // total stays at 12.
    EXPECT_EQ(console.elapsed(), 12s);
    EXPECT_EQ(console.last_key(), 'x');

    // t <= 0: for ever; a key typed while waiting ends it.
    console.on_idle([](HeadlessConsole& idle) {
        // The callback types its key only once the wait has found nothing to take. Without it this
        // unlimited wait would end in InputClosed, as in the next test.
        idle.type_keys({key::kEnter});
        return true;
    });
    EXPECT_EQ(console.wait_key(0), key::kEnter);
    EXPECT_EQ(console.last_key(), key::kEnter);
}

TEST(KeyWait, AWaitWithoutLimitOnEndedInputEndsTheRun) {
    HeadlessConsole console;
    // No key is queued and no idle callback is set, so nothing could ever end these waits; zero
    // and negative limits count alike as unlimited.
    EXPECT_THROW(console.wait_key(0), InputClosed);
    EXPECT_THROW(console.wait_key(-1), InputClosed);
    // A wait with a limit still runs its time.
    EXPECT_EQ(console.wait_key(3), 0);
    // Exactly 3 seconds: the two waits that threw added nothing.
    EXPECT_EQ(console.elapsed(), 3s);
}

TEST(TypeAhead, PeekClearAndQueue) {
    HeadlessConsole console;
    console.queue_keys("ab");
    EXPECT_EQ(console.peek_key(), 'a');
    // The second peek sees the same key, since peeking takes nothing out.
    EXPECT_EQ(console.peek_key(), 'a');
    EXPECT_EQ(console.wait_key(), 'a');
    EXPECT_EQ(console.last_key(), 'a');
    // The "b" from the first call is still waiting here; it is dropped, so Enter comes next and
    // then nothing.
    console.queue_keys("\r");  // queuing empties the buffer first
    EXPECT_EQ(console.wait_key(), key::kEnter);
    EXPECT_EQ(console.wait_key(), 0);
    EXPECT_EQ(console.last_key(), key::kEnter);  // no key leaves the last key alone

    console.queue_keys("xyz");
    console.clear_keys();
    EXPECT_EQ(console.peek_key(), 0);
    EXPECT_EQ(console.wait_key(), 0);
}

TEST(Tone, SoundsFromTwentyHertzAndPausesForItsTicks) {
    HeadlessConsole console;
    console.tone(60, 10);
    console.tone(0, 3);
    console.tone(19, 0);  // at least one tick
    ASSERT_EQ(console.tones().size(), 1u);
    EXPECT_EQ(console.tones()[0].frequency, 60);
    EXPECT_EQ(console.tones()[0].duration, 10 * kClockTick);
    // The ticks are 10 + 3 + 1: frequencies 0 and 19 make no sound but still pause, and the
    // duration 0 is raised to one tick. Each of the three calls also shows a frame.
    EXPECT_EQ(console.elapsed(), 14 * kClockTick);
    EXPECT_EQ(console.frames_shown(), 3);
}

TEST(Pause, MillisecPausesAndShowsTheFrameFirst) {
    HeadlessConsole console;
    MILLISEC(console, 300);
    EXPECT_EQ(console.elapsed(), 300ms);
    EXPECT_EQ(console.frames_shown(), 1);
}

TEST(PlainConsole, EachLineIsALineEndThenItsText) {
    HeadlessConsole console;
    console.new_line(" \xFE text");
    console.new_line();
    // The line end comes before the text, so the call without text is what closes the last line.
    // The byte FE is kept as given, in the code page.
    EXPECT_EQ(console.plain_output(), "\n \xFE text\n");
}

TEST(WaitObservers, RunAtEachRealWaitOnly) {
    HeadlessConsole console;
    int waits = 0;
    console.add_wait_observer([&waits](const ScreenModel&) { ++waits; });
    console.wait_key();
    console.pause_ms(10);
    // Neither a look without a time limit nor a plain pause counts as waiting for a key.
    EXPECT_EQ(waits, 0);
    console.wait_key(1);
    console.wait_key(1);
    EXPECT_EQ(waits, 2);
    console.queue_keys("k");
    console.wait_key(1);  // a key already waiting: no wait at all
    EXPECT_EQ(waits, 2);
}

TEST(VideoKit, AnswersAndActsOnTheModel) {
    HeadlessConsole console;
    EXPECT_TRUE(vestiges::ISVGA(console));
    EXPECT_EQ(vestiges::MEMSIZE(console, false), 640);
    // A machine without VGA and with 512 as its memory size; assigning {} further down brings back
    // the defaults, which the two checks above show.
    console.machine_answers() = {false, 512};
    EXPECT_FALSE(vestiges::ISVGA(console));
    EXPECT_EQ(vestiges::MEMSIZE(console, false), 512);
    EXPECT_FALSE(VGAPALETTE(console, 2, 45, 45, 45));
    console.machine_answers() = {};

    ScreenModel& screen = console.screen();
    EXPECT_TRUE(VGAPALETTE(console, 2, 45, 45, 45));
    EXPECT_EQ(screen.palette()[2], (Rgb63{45, 45, 45}));
    // A glyph of our own for code C4, so that FONTRESET has a changed font to put back besides the
    // palette.
    const GlyphBitmap bitmap{0xFF};
    screen.load_glyphs(0xC4, std::span(&bitmap, 1));
    screen.put(3, 4, 'A', 0x4F);
    screen.set_blink_mode(false);

    FONTRESET(console);  // the standard font and palette back, the screen kept
    EXPECT_FALSE(screen.custom_font_in_force());
    EXPECT_EQ(screen.palette(), standard_palette());
    EXPECT_EQ(screen.cell(3, 4), (Cell{'A', 0x4F}));

    // Hidden beforehand, as blinking was turned off above, so that the mode change has something
    // visible to restore.
    screen.set_cursor_visible(false);
    EXPECT_EQ(SWSETVMODE(console, 3), 3);  // cleared, blinking on, cursor back
    EXPECT_EQ(screen.cell(3, 4), (Cell{' ', 0x07}));
    EXPECT_TRUE(screen.blink_mode());
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_row(), 0);
}

TEST(ScreenModel, WritesOutsideTheScreenAreDropped) {
    ScreenModel screen;
    // Row 24 and column 79 are the last ones: "a" and "b" fit, while "c" and "d" are dropped and
    // do not wrap.
    screen.write(24, 78, "abcd", 0x70);
    EXPECT_EQ(screen.cell(24, 78).code, 'a');
    EXPECT_EQ(screen.cell(24, 79).code, 'b');
    screen.write(25, 0, "x", 0x70);
    screen.write(-1, 0, "x", 0x70);
    screen.put(0, -1, 'x', 0x70);
    // Row 0 must still be blank, which rules out that a bad row or column was clamped or wrapped
    // onto it.
    for (int column = 0; column < kColumns; ++column) EXPECT_EQ(screen.cell(0, column).code, ' ');
    // Reading outside the screen is allowed as well and gives a default cell.
    EXPECT_EQ(screen.cell(99, 99), Cell{});
}

TEST(CodePage437, EveryCodeHasOneCharacterAndBack) {
    // Starts at 1 because code 0 reads as a space, as the check below shows, and a space goes back
    // to 32.
    for (int code = 1; code < 256; ++code) {
        const char32_t character = cp437_to_unicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(unicode_to_cp437(character), code) << code;
    }
    EXPECT_EQ(cp437_to_utf8("\xDA\xC4\xB3\xFE{"), "\u250C\u2500\u2502\u25A0{");
    // The explicit length keeps the leading zero byte, at which a plain literal would end. Control
    // codes come out as the page's pictures: 1B is an arrow, 7F a house.
    EXPECT_EQ(cp437_to_utf8(std::string_view("\x00\x1B\x7F", 3)), " \u2190\u2302");
    EXPECT_FALSE(unicode_to_cp437(U'\u017D'));  // Ž is not in the code page
}

}  // namespace
}  // namespace kalendici::platform
