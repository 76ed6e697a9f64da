#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/mouse_event.h"

namespace kalendici::platform {
namespace {

constexpr int U = key::kUnlisted;

// The mouse events of reports at a cell, counted from 0 as the screen counts.
constexpr int press(int row, int column) { return mouse::code({mouse::Action::press, row, column}); }
constexpr int wheel_up(int row, int column) { return mouse::code({mouse::Action::wheel_up, row, column}); }
constexpr int wheel_down(int row, int column) { return mouse::code({mouse::Action::wheel_down, row, column}); }

struct DecoderCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

// clang-format off
const DecoderCase kCases[] = {
    // xterm and the Linux console, cursor keys in normal and application mode.
    {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {key::kUp, key::kDown, key::kRight, key::kLeft}},
    {"xterm Home and End", "\x1b[H\x1b[F", {key::kHome, key::kEnd}},
    {"application-mode arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {key::kUp, key::kDown, key::kRight, key::kLeft}},
    {"application-mode Home and End", "\x1bOH\x1bOF", {key::kHome, key::kEnd}},
    {"modified arrows", "\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[1;8D", {key::kUp, key::kDown, key::kRight, key::kLeft}},
    {"modified Home and End", "\x1b[1;5H\x1b[1;2F", {key::kHome, key::kEnd}},
    {"modified SS3 arrows", "\x1bO5A\x1bO2D", {key::kUp, key::kLeft}},
    // VT220 editing keys, plain and modified.
    {"VT220 keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     {key::kHome, key::kInsert, key::kDelete, key::kEnd, key::kPageUp, key::kPageDown}},
    {"modified VT220 keys", "\x1b[5;5~\x1b[6;2~\x1b[3;3~", {key::kPageUp, key::kPageDown, key::kDelete}},
    // rxvt.
    {"rxvt Home and End", "\x1b[7~\x1b[8~", {key::kHome, key::kEnd}},
    {"rxvt Shift, Ctrl and both", "\x1b[7$\x1b[8^\x1b[2@\x1b[3$", {key::kHome, key::kEnd, key::kInsert, key::kDelete}},
    {"rxvt Shift+arrows", "\x1b[a\x1b[b\x1b[c\x1b[d", {key::kUp, key::kDown, key::kRight, key::kLeft}},
    {"rxvt Ctrl+arrows", "\x1bOa\x1bOb\x1bOc\x1bOd", {key::kUp, key::kDown, key::kRight, key::kLeft}},
    // The Linux console's function keys are read whole, each one key without a code.
    {"Linux console F1..F5", "a\x1b[[A\x1b[[Bb\x1b[[E", {'a', U, U, 'b', U}},
    // The keypad in application mode.
    {"keypad Enter", "\x1bOM", {key::kEnter}},
    {"keypad digits", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
     {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
    {"keypad signs", "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX", {'*', '+', ',', '-', '.', '/', '='}},
    // Single bytes.
    {"Backspace as DEL and as BS", "\x7f\x08", {key::kBackspace, key::kBackspace}},
    {"Enter as CR and as LF", "\r\n", {key::kEnter, key::kEnter}},
    {"Tab", "\t", {key::kTab}},
    {"control characters answer their codes", "\x03\x04\x18", {3, 4, 24}},
    {"Ctrl+Space (NUL) is a key without a code", std::string("a\0b", 3), {'a', U, 'b'}},
    {"ASCII unchanged, | still types the letter", "Ana|@[", {'A', 'n', 'a', '|', '@', '['}},
    // Esc.
    {"a lone Esc", "\x1b", {key::kEscape}},
    {"Esc twice", "\x1b\x1b", {key::kEscape, key::kEscape}},
    {"Esc right before a sequence", "\x1b\x1b[A", {key::kEscape, key::kUp}},
    // Unknown sequences are read whole, each one key without a code.
    {"function keys", "x\x1b[15~\x1b[24;5~\x1bOP\x1b[1;5P\x1bO2Qy", {'x', U, U, U, U, U, 'y'}},
    {"keypad 5 and Shift+Tab", "\x1b[E\x1bOE\x1b[G\x1b[Z", {U, U, U, U}},
    {"terminal replies and modifyOtherKeys", "\x1b[?1;2c\x1b[27;5;13~\x1b[12;40R", {U, U, U}},
    {"Alt with a key", "\x1b" "x\x1b\xc4\x8d\x1b\r", {U, U, U}},
    {"an overlong parameter list", "\x1b[" + std::string(40, '1') + "Aq", {U, 'q'}},
    {"a sequence cut short by a control byte", "\x1b[1\r", {key::kEnter}},
    {"a sequence cut short by Esc", "\x1b[1\x1b[B", {key::kDown}},
    {"an unfinished CSI", "\x1b[12", {U}},
    {"an unfinished SS3", "\x1bO", {U}},
    {"an unfinished character", "\xe2\x82", {U}},
    // Bracketed paste: a pasted name arrives as characters marked as pasted, without its
    // control bytes.
    {"a paste", "\x1b[200~Ana Mari\xc4\x87\r\n\t\x03\x1b[201~",
     {key::pasted('A'), key::pasted('n'), key::pasted('a'), key::pasted(' '), key::pasted('M'), key::pasted('a'),
      key::pasted('r'), key::pasted('i'), key::pasted(0x7D)}},
    {"sequences inside a paste", "\x1b[200~a\x1b[Ab\x1b\x1b[201~", {key::pasted('a'), key::pasted('b')}},
    {"keys after a paste", "\x1b[200~x\x1b[201~\x1b[A\rx", {key::pasted('x'), key::kUp, key::kEnter, 'x'}},
    // UTF-8 typed text.
    {"the Croatian letters", "\xc5\xbd\xc5\xa0\xc4\x90\xc4\x86\xc4\x8c\xc5\xbe\xc5\xa1\xc4\x91\xc4\x87\xc4\x8d",
     {0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E}},
    {"characters of code page 437", "\xc3\xa9\xc3\xbc\xe2\x96\x88\xc2\xa0", {0x82, 0x81, 0xDB, 0xFF}},
    {"characters outside code page 437", "\xe2\x82\xac\xf0\x9f\x98\x80\xc5\x91", {U, U, U}},
    {"PC glyphs of control codes", "\xe2\x98\xba\xe2\x8c\x82\xe2\x96\xba", {U, U, U}},
    {"a broken character, the next byte counts", "\xc3" "a\xe2\x82" "b", {'a', 'b'}},
    {"invalid UTF-8", "\xff\xfe\x80\xbf\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf8", {}},
    {"C1 controls as UTF-8", "\xc2\x9b\xc2\x85", {U, U}},
    // Inside a paste, keys without a code are swallowed like every other key.
    {"unknown keys inside a paste", "\x1b[200~a\x1b[Z\xe2\x82\xac\x1b" "x\x1b[15~b\x1b[201~", {key::pasted('a'), key::pasted('b')}},
    // Mouse reports in the SGR form, cells counted from 1: the first button's press acts, its
    // release does nothing; the wheel's notches are presses of buttons 64 and 65.
    {"an SGR click", "\x1b[<0;31;22M\x1b[<0;31;22m", {press(21, 30)}},
    {"SGR clicks in the corners", "\x1b[<0;1;1M\x1b[<0;80;25M", {press(0, 0), press(24, 79)}},
    {"SGR wheel notches", "\x1b[<64;40;10M\x1b[<65;41;11M\x1b[<65;41;11M",
     {wheel_up(9, 39), wheel_down(10, 40), wheel_down(10, 40)}},
    {"modifiers make no difference", "\x1b[<4;2;3M\x1b[<8;2;3M\x1b[<16;2;3M\x1b[<80;2;3M",
     {press(2, 1), press(2, 1), press(2, 1), wheel_up(2, 1)}},
    {"the other buttons, motion and the sideways wheel do nothing",
     "a\x1b[<1;5;5M\x1b[<2;5;5M\x1b[<1;5;5m\x1b[<32;5;5M\x1b[<35;6;5M\x1b[<66;5;5M\x1b[<67;5;5M\x1b[<128;5;5Mb",
     {'a', 'b'}},
    {"an SGR click beside the screen", "\x1b[<0;200;60M\x1b[<0;99999;99999M", {press(59, 199), press(126, 126)}},
    {"keys around SGR reports", "d\x1b[<0;10;3M\x1b[A\x1b[<0;10;3m\r", {'d', press(2, 9), key::kUp, key::kEnter}},
    {"malformed SGR reports", "\x1b[<0;1M\x1b[<0;1;1;1M\x1b[<;1;1M\x1b[<0:1;1M\x1b[<0;1;1Mx\x1b[<0;1;1",
     {U, U, U, U, press(0, 0), 'x', U}},
    {"an overlong SGR report", "\x1b[<0;" + std::string(20, '1') + ";1Mq", {U, 'q'}},
    {"a mouse report inside a paste", "\x1b[200~a\x1b[<0;3;3M\x1b[M #$b\x1b[201~", {key::pasted('a'), key::pasted('b')}},
    // The X10 form, from a terminal that does not know the SGR one: ESC [ M and three bytes of
    // 32 more than the button, the column and the row, whatever those bytes are.
    {"an X10 click", "\x1b[M ?6\x1b[M#?6", {press(21, 30)}},
    {"X10 wheel notches and the other buttons", "\x1b[M`(*\x1b[Ma(*\x1b[M!(*\x1b[M\"(*", {wheel_up(9, 7), wheel_down(9, 7)}},
    {"X10 reports whose bytes look like keys", "\x1b[M DI\x1b[M#DI", {press(40, 35)}},
    {"an X10 report cut short", "\x1b[M !", {U}},
};
// clang-format on

std::vector<int> decode_in_pieces(const std::vector<std::string>& pieces) {
    KeyDecoder decoder;
    std::deque<int> keys;
    for (const std::string& piece : pieces) decoder.feed(piece, keys);
    decoder.flush(keys);
    return {keys.begin(), keys.end()};
}

TEST(KeyDecoder, EverySequenceDecodesTheSameHoweverItIsSplit) {
    for (const DecoderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_in_pieces({c.bytes}), c.keys);
        for (std::size_t split = 1; split < c.bytes.size(); ++split)
            EXPECT_EQ(decode_in_pieces({c.bytes.substr(0, split), c.bytes.substr(split)}), c.keys)
                << "split after byte " << split;
        std::vector<std::string> single_bytes;
        for (const char byte : c.bytes) single_bytes.emplace_back(1, byte);
        EXPECT_EQ(decode_in_pieces(single_bytes), c.keys) << "byte by byte";
    }
}

TEST(KeyDecoder, WaitsOnlyWhileASequenceOrCharacterIsUnfinished) {
    struct WaitCase {
        const char* name;
        std::string bytes;
        bool waiting;
    };
    // clang-format off
    const WaitCase cases[] = {
        {"nothing", "", false},
        {"a key", "a", false},
        {"a finished sequence", "\x1b[A", false},
        {"Esc", "\x1b", true},
        {"the start of a CSI", "\x1b[1;", true},
        {"the start of an SS3", "\x1bO", true},
        {"half a character", "\xc4", true},
        {"the start of a mouse report", "\x1b[<0;12", true},
        {"the start of an X10 mouse report", "\x1b[M ", true},
    };
    // clang-format on
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        std::deque<int> keys;
        decoder.feed(c.bytes, keys);
        EXPECT_EQ(decoder.waiting(), c.waiting);
        decoder.flush(keys);
        EXPECT_FALSE(decoder.waiting());
    }
}

TEST(KeyDecoder, TheEscTimeOutSeparatesAnEscFromWhatFollows) {
    // Esc, the time-out, then "[A" typed: Esc and the two characters, not Up.
    KeyDecoder decoder;
    std::deque<int> keys;
    decoder.feed("\x1b", keys);
    decoder.flush(keys);
    decoder.feed("[A", keys);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{key::kEscape, '[', 'A'}));
}

TEST(KeyDecoder, APasteWithoutItsEndMarkerEndsWhenNothingMoreCame) {
    // A paste cut short, at a character, inside a sequence or right at its end marker's Esc:
    // what came is pasted text, and once the reader gives up waiting the keys count again.
    for (const std::string cut : {"\x1b[200~Ana", "\x1b[200~Ana\x1b[20", "\x1b[200~Ana\x1b", "\x1b[200~"}) {
        SCOPED_TRACE(cut);
        KeyDecoder decoder;
        std::deque<int> keys;
        decoder.feed(cut, keys);
        EXPECT_TRUE(decoder.pasting());
        decoder.flush(keys);
        EXPECT_FALSE(decoder.pasting());
        EXPECT_FALSE(decoder.waiting());
        decoder.feed("\x03\x1b[A", keys);
        decoder.feed("\x1b", keys);
        decoder.flush(keys);
        std::vector<int> expected;
        if (cut.size() > 6) expected = {key::pasted('A'), key::pasted('n'), key::pasted('a')};
        expected.insert(expected.end(), {3, key::kUp, key::kEscape});
        EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), expected);
    }
}

TEST(KeyDecoder, AButtonIsHeldFromItsPressToItsRelease) {
    struct HeldCase {
        const char* name;
        std::string bytes;
        bool held;
    };
    // clang-format off
    const HeldCase cases[] = {
        {"nothing", "", false},
        {"a press", "\x1b[<0;5;5M", true},
        {"a press and its release", "\x1b[<0;5;5M\x1b[<0;5;5m", false},
        {"the other button's press", "\x1b[<2;5;5M", true},
        {"a wheel notch", "\x1b[<64;5;5M", false},
        {"an X10 press", "\x1b[M %%", true},
        {"an X10 press and release", "\x1b[M %%\x1b[M#%%", false},
    };
    // clang-format on
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        std::deque<int> keys;
        decoder.feed(c.bytes, keys);
        EXPECT_EQ(decoder.button_held(), c.held);
    }
}

TEST(KeyDecoder, DiscardForgetsAPendingEscAndASequenceCutShort) {
    for (const std::string held : {"\x1b", "\x1b[1;", "\x1bO", "\xc4"}) {
        SCOPED_TRACE(held);
        KeyDecoder decoder;
        std::deque<int> keys;
        decoder.feed("x" + held, keys);
        decoder.discard();
        EXPECT_FALSE(decoder.waiting());
        decoder.flush(keys);
        decoder.feed("y", keys);
        EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{'x', 'y'}));
    }
}

}  // namespace
}  // namespace kalendici::platform
