// Turns the bytes a terminal sends into key codes: the escape sequences of xterm, VT220, rxvt
// and the Linux console (CSI and SS3 forms, with or without modifiers), the keypad in
// application mode, bracketed paste and UTF-8 typed text; and its mouse reports, in the SGR
// form (ESC [ < b ; x ; y M or m) and in the older X10 form (ESC [ M and three bytes) of a
// terminal without it, into mouse events (platform/console/mouse_event.h). Pure and
// incremental: bytes may arrive in any pieces, and a sequence left unfinished waits for more
// or for flush().
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kalendici::platform {

class KeyDecoder {
public:
    // Decodes the bytes and appends the keys they complete.
    void feed(std::string_view bytes, std::deque<int>& keys);
    // True while the bytes so far end inside a sequence or a character: the reader should wait
    // a little for the rest before calling flush().
    bool waiting() const { return state_ != State::ground; }
    // True inside a bracketed paste, until its end marker: the reader should end it with
    // flush() when no more bytes come for a while, as its end marker may never come.
    bool pasting() const { return pasting_; }
    // True from a report of a mouse button's press until the report of its release.
    bool button_held() const { return button_held_; }
    // Nothing more came in time: a lone Esc is the Esc key, any other unfinished sequence or
    // character is a key without a code of its own (inside a paste, swallowed with it), and a
    // paste ends: the keys after it count again.
    void flush(std::deque<int>& keys);
    // Forgets what is held, a pending Esc or a sequence cut short, as clearing the type-ahead
    // buffer forgets the keys in it.
    void discard();

private:
    enum class State { ground, escape, csi, linux_function_key, ss3, utf8, x10_mouse };

    void feed_byte(std::uint8_t byte, std::deque<int>& keys);
    void ground_byte(std::uint8_t byte, std::deque<int>& keys);
    void escape_byte(std::uint8_t byte, std::deque<int>& keys);
    void csi_byte(std::uint8_t byte, std::deque<int>& keys);
    void ss3_byte(std::uint8_t byte, std::deque<int>& keys);
    void utf8_byte(std::uint8_t byte, std::deque<int>& keys);
    void x10_mouse_byte(std::uint8_t byte, std::deque<int>& keys);
    void finish_sgr_mouse(bool pressed, std::deque<int>& keys);
    void mouse_report(int button, bool pressed, int column, int row, std::deque<int>& keys);
    void start_utf8(std::uint8_t lead, bool drop);
    void finish_sequence(char introducer, char final_byte, std::deque<int>& keys);
    void emit(int key, std::deque<int>& keys) const;

    State state_ = State::ground;
    bool pasting_ = false;
    bool button_held_ = false;
    // The parameter and intermediate bytes of the sequence being read.
    std::string parameters_;
    bool parameters_overflowed_ = false;
    char32_t code_point_ = 0;
    int continuation_bytes_left_ = 0;
    int utf8_length_ = 0;
    bool drop_character_ = false;
};

}  // namespace kalendici::platform
