// The window's keys, as SDL events pushed into its queue on the dummy video driver: each key
// press and typed text gives the code the terminal gives for the same key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/window/window_fixture.h"

namespace kalendici::platform {
namespace {

// One key press, and the text it types, if any, as SDL reports them.
struct Press {
    // For printable keys SDL's key code is the character's own code, which is why the table can
    // write 'a' or '['.
    SDL_Keycode key;
    Uint16 modifiers = KMOD_NONE;
    // Null means that no text event follows the press, as for arrows or Ctrl with a letter.
    const char* text = nullptr;
};

// The press goes in before its text, the order the console needs to tell that the text of an Alt
// press belongs to it.
void push(const Press& press) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = press.key;
    down.key.keysym.mod = press.modifiers;
    SDL_PushEvent(&down);
    if (press.text == nullptr) return;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; SDL_strlcpy cuts what does not fit and still ends
    // it with a zero.
    SDL_strlcpy(typed.text.text, press.text, sizeof typed.text.text);
    SDL_PushEvent(&typed);
}

// Text that arrives without a key press of its own, as from an input method.
Press text_only(const char* text) { return {SDLK_UNKNOWN, KMOD_NONE, text}; }

// All presses of a case are queued before any key is read. The two lists need not be equally long:
// one text event with "Ana Ković" gives nine keys, and a lone Shift gives none.
struct Case {
    const char* name;
    std::vector<Press> presses;
    std::vector<int> keys;
};

// A press with text must give one key, not two: 'a' with Shift and "A" yields only 'A'. Control
// codes are the low five bits of the character, so 'c' (0x63) gives 3 and '[' (0x5B) gives 27. In
// the Alt+letter case the 'b' that follows shows that dropping the text of Alt+x does not swallow
// the next key's text.
const std::vector<Case> kCases = {
    {"letters and digits type their byte",
     {{'a', KMOD_NONE, "a"}, {'a', KMOD_LSHIFT, "A"}, {'7', KMOD_NONE, "7"}, {' ', KMOD_NONE, " "}},
     {'a', 'A', '7', ' '}},
    {"Croatian letters type their 7-bit codes",
     {text_only("č"), text_only("đ"), text_only("Č"), text_only("Đ"), text_only("ž"), text_only("Š"), text_only("ć")},
     {0x7E, 0x7C, 0x5E, 0x5C, 0x60, 0x5B, 0x7D}},
    {"several characters in one text event", {text_only("Ana Ković")}, {'A', 'n', 'a', ' ', 'K', 'o', 'v', 'i', 0x7D}},
    {"a character of code page 437 types its byte", {text_only("é")}, {0x82}},
    {"a character without a code is still a key", {text_only("€")}, {key::kUnlisted}},
    {"Ctrl+C is 3, other control letters their codes",
     {{'c', KMOD_LCTRL}, {'a', KMOD_RCTRL}, {'z', KMOD_LCTRL | KMOD_LSHIFT}, {'[', KMOD_LCTRL}},
     {3, 1, 26, 27}},
    {"arrows", {{SDLK_UP}, {SDLK_DOWN}, {SDLK_LEFT}, {SDLK_RIGHT}}, {key::kUp, key::kDown, key::kLeft, key::kRight}},
    {"the editing and paging keys",
     {{SDLK_HOME},
      {SDLK_END},
      {SDLK_PAGEUP},
      {SDLK_PAGEDOWN},
      {SDLK_INSERT},
      {SDLK_DELETE},
      {SDLK_BACKSPACE},
      {SDLK_TAB}},
     {key::kHome, key::kEnd, key::kPageUp, key::kPageDown, key::kInsert, key::kDelete, key::kBackspace, key::kTab}},
    {"Enter, the keypad's Enter and Esc",
     {{SDLK_RETURN}, {SDLK_KP_ENTER}, {SDLK_ESCAPE}},
     {key::kEnter, key::kEnter, key::kEscape}},
    {"keys without a code of their own",
     {{SDLK_F1}, {SDLK_F12}, {SDLK_TAB, KMOD_LSHIFT}, {' ', KMOD_LCTRL}, {SDLK_PRINTSCREEN}},
     {key::kUnlisted, key::kUnlisted, key::kUnlisted, key::kUnlisted, key::kUnlisted}},
    {"Alt+letter is one key, not the letter too",
     {{'x', KMOD_LALT, "x"}, {'b', KMOD_NONE, "b"}},
     {key::kUnlisted, 'b'}},
    {"AltGr types its character", {{'q', KMOD_RALT, "\\"}, {'f', KMOD_RALT, "["}}, {'\\', '['}},
    {"modifiers and dead keys alone are no key",
     {{SDLK_LSHIFT}, {SDLK_RCTRL}, {SDLK_LALT}, {SDLK_CAPSLOCK}, {SDLK_UNKNOWN}, {'e', KMOD_NONE, "e"}},
     {'e'}},
    {"the keypad moves with Num Lock off and types with it on",
     {{SDLK_KP_7}, {SDLK_KP_2}, {SDLK_KP_PERIOD}, {SDLK_KP_7, KMOD_NUM, "7"}, {SDLK_KP_PLUS, KMOD_NONE, "+"}},
     {key::kHome, key::kDown, key::kDelete, '7', '+'}},
};

TEST(WindowKeysTest, KeyPressesGiveTheTerminalsCodes) {
    // One console serves the whole table; each case reads until the queue is empty, so nothing is
    // left over for the next.
    const auto console = testing::dummy_window_console();
    if (!console) GTEST_SKIP() << "no standard font: install console-setup-linux";
    console->screen().put(0, 0, 'K', 0x07);
    console->present();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const Press& press : c.presses) push(press);
        std::vector<int> keys;
        // Called without a limit, wait_key() returns kNone once nothing is queued, which ends the
        // loop. Keys without a code come as kUnlisted, a different value, so they are collected
        // too.
        for (int key; (key = console->wait_key()) != key::kNone;) keys.push_back(key);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(WindowKeysTest, AKeyEndsATimedWaitAndIsConsumed) {
    const auto console = testing::dummy_window_console();
    if (!console) GTEST_SKIP() << "no standard font: install console-setup-linux";
    console->screen().put(0, 0, 'K', 0x07);
    // The key is queued before the wait starts, so the wait must return it rather than kNone at
    // its limit. The peek afterwards shows that the key was taken out of the queue, not just
    // looked at.
    push({SDLK_F1});
    EXPECT_EQ(console->wait_key(12), key::kUnlisted);
    EXPECT_EQ(console->peek_key(), key::kNone);
}

TEST(WindowKeysTest, KeysTypedDuringAPauseWaitForTheNextRead) {
    const auto console = testing::dummy_window_console();
    if (!console) GTEST_SKIP() << "no standard font: install console-setup-linux";
    console->screen().put(0, 0, 'K', 0x07);
    console->present();
    push({'c', KMOD_LCTRL});
    push(text_only("đ"));
    // The pause may handle events while it runs but must keep their keys. Each later read returns
    // one of them, in the order typed: Ctrl+C as 3, then đ as 0x7C.
    console->pause_ms(30);
    EXPECT_EQ(console->wait_key(1), 3);
    EXPECT_EQ(console->wait_key(1), 0x7C);
}

}  // namespace
}  // namespace kalendici::platform
