#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"
#include "platform/console/typed_character.h"

namespace kalendici::platform {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Longer parameter strings than this are no key of any terminal; the sequence is still read
// to its end and is one key without a code.
constexpr std::size_t kMaxParameters = 16;
// The X10 form of a mouse report: ESC [ M, then the button, the column and the row, each a byte
// of 32 more than its number.
constexpr std::size_t kX10ReportBytes = 3;
constexpr int kX10Offset = 32;
// The button number of a mouse report: the button in the low two bits (3: released, in the X10
// form), the modifiers, motion, and the wheel's notches as buttons of their own.
constexpr int kButtonBits = 0x03;
constexpr int kModifierBits = 0x04 | 0x08 | 0x10;  // Shift, Meta, Ctrl
constexpr int kFirstButton = 0;
constexpr int kReleased = 3;
constexpr int kWheelUp = 64;
constexpr int kWheelDown = 65;
// Report numbers beyond this are far beside the screen, whatever they are.
constexpr int kLargestReportNumber = 9999;

struct KeySequence {
    std::string_view sequence;
    int key;
};

// Every sequence that gives a key, in normal form: the introducer ('[' for CSI, 'O' for SS3),
// then the key number and '~' for the VT220 forms, or the final byte. Modifiers are taken out
// before the look-up, so Ctrl+Up (ESC [ 1;5A) is Up. Sequences not listed (function keys, the
// Linux console's ESC [ [A..E, keypad 5, Shift+Tab) are read whole and give key::kUnlisted.
// clang-format off
constexpr std::array<KeySequence, 46> kSequences{{
    // xterm and the Linux console, cursor keys in normal and application mode.
    {"[A", key::kUp}, {"[B", key::kDown}, {"[C", key::kRight}, {"[D", key::kLeft},
    {"[H", key::kHome}, {"[F", key::kEnd},
    {"OA", key::kUp}, {"OB", key::kDown}, {"OC", key::kRight}, {"OD", key::kLeft},
    {"OH", key::kHome}, {"OF", key::kEnd},
    // VT220 editing keys; rxvt's Home and End.
    {"[1~", key::kHome}, {"[2~", key::kInsert}, {"[3~", key::kDelete}, {"[4~", key::kEnd},
    {"[5~", key::kPageUp}, {"[6~", key::kPageDown}, {"[7~", key::kHome}, {"[8~", key::kEnd},
    // rxvt: Shift+arrows, Ctrl+arrows.
    {"[a", key::kUp}, {"[b", key::kDown}, {"[c", key::kRight}, {"[d", key::kLeft},
    {"Oa", key::kUp}, {"Ob", key::kDown}, {"Oc", key::kRight}, {"Od", key::kLeft},
    // The keypad in application mode.
    {"OM", key::kEnter}, {"OX", '='}, {"Oj", '*'}, {"Ok", '+'}, {"Ol", ','}, {"Om", '-'},
    {"On", '.'}, {"Oo", '/'},
    {"Op", '0'}, {"Oq", '1'}, {"Or", '2'}, {"Os", '3'}, {"Ot", '4'},
    {"Ou", '5'}, {"Ov", '6'}, {"Ow", '7'}, {"Ox", '8'}, {"Oy", '9'},
}};
// clang-format on

bool is_final_byte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }
// rxvt marks Shift, Ctrl and both on its VT220 keys by ending them in '$', '^' or '@'.
bool is_tilde_form(char final_byte) {
    return final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
}

// The three numbers of an SGR mouse report's parameters "<b;x;y"; nothing when they are not that.
std::optional<std::array<int, 3>> sgr_report_numbers(std::string_view parameters) {
    if (parameters.empty() || parameters.front() != '<') return std::nullopt;
    std::array<int, 3> numbers{};
    std::size_t index = 0;
    bool digits = false;
    for (const char byte : parameters.substr(1)) {
        if (byte == ';') {
            if (!digits || ++index == numbers.size()) return std::nullopt;
            digits = false;
        } else if (is_digit(byte)) {
            numbers[index] = std::min(numbers[index] * 10 + (byte - '0'), kLargestReportNumber);
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || index != numbers.size() - 1) return std::nullopt;
    return numbers;
}

// The normal form of a finished sequence, nothing when no key can have sent it.
std::optional<std::string> normal_form(char introducer, std::string_view parameters, char final_byte) {
    std::string form(1, introducer);
    if (introducer == 'O') return form + final_byte;
    if (is_tilde_form(final_byte)) {
        const std::string_view number = parameters.substr(0, parameters.find(';'));
        if (number.empty() || !std::all_of(number.begin(), number.end(), is_digit)) return std::nullopt;
        return form.append(number) + '~';
    }
    const bool unmodified = parameters.empty() || parameters == "1";
    const bool modified = parameters.substr(0, 2) == "1;";
    if (!unmodified && !modified) return std::nullopt;
    return form + final_byte;
}

std::optional<int> key_of_sequence(std::string_view form) {
    for (const KeySequence& entry : kSequences)
        if (entry.sequence == form) return entry.key;
    return std::nullopt;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::deque<int>& keys) {
    for (const char byte : bytes) feed_byte(static_cast<std::uint8_t>(byte), keys);
}

void KeyDecoder::flush(std::deque<int>& keys) {
    if (state_ == State::escape)
        emit(key::kEscape, keys);
    else if (state_ != State::ground)
        emit(key::kUnlisted, keys);
    discard();
    pasting_ = false;
}

void KeyDecoder::discard() {
    state_ = State::ground;
    parameters_.clear();
    parameters_overflowed_ = false;
}

void KeyDecoder::feed_byte(std::uint8_t byte, std::deque<int>& keys) {
    switch (state_) {
        case State::ground: ground_byte(byte, keys); break;
        case State::escape: escape_byte(byte, keys); break;
        case State::csi: csi_byte(byte, keys); break;
        case State::linux_function_key:
            state_ = State::ground;
            if (is_final_byte(byte))
                emit(key::kUnlisted, keys);
            else
                ground_byte(byte, keys);
            break;
        case State::ss3: ss3_byte(byte, keys); break;
        case State::utf8: utf8_byte(byte, keys); break;
        case State::x10_mouse: x10_mouse_byte(byte, keys); break;
    }
}

void KeyDecoder::ground_byte(std::uint8_t byte, std::deque<int>& keys) {
    if (byte == kEsc) {
        state_ = State::escape;
    } else if (byte >= 0x80) {
        start_utf8(byte, false);
    } else if (pasting_) {
        // Pasted text arrives as characters marked as pasted; its line ends, tabs and other
        // control bytes are dropped so that a paste can never act as a key.
        if (byte >= 0x20 && byte != 0x7F) keys.push_back(key::pasted(byte));
    } else if (byte == 0x7F || byte == 0x08) {
        keys.push_back(key::kBackspace);
    } else if (byte == '\r' || byte == '\n') {
        keys.push_back(key::kEnter);
    } else if (byte == 0x00) {
        keys.push_back(key::kUnlisted);  // Ctrl+Space
    } else {
        // Control characters answer their codes: Ctrl+C is 3, Ctrl+X 24.
        keys.push_back(byte);
    }
}

void KeyDecoder::escape_byte(std::uint8_t byte, std::deque<int>& keys) {
    parameters_.clear();
    parameters_overflowed_ = false;
    if (byte == '[') {
        state_ = State::csi;
    } else if (byte == 'O') {
        state_ = State::ss3;
    } else if (byte == kEsc) {
        // Esc pressed twice, or Esc before a sequence: the first one is the key.
        emit(key::kEscape, keys);
    } else {
        // Alt with a key (ESC x): one key without a code, its character swallowed.
        state_ = State::ground;
        emit(key::kUnlisted, keys);
        if (byte >= 0x80) start_utf8(byte, true);
    }
}

void KeyDecoder::csi_byte(std::uint8_t byte, std::deque<int>& keys) {
    if (byte == '[' && parameters_.empty() && !parameters_overflowed_) {
        state_ = State::linux_function_key;
    } else if (byte == '$' || is_final_byte(byte)) {
        finish_sequence('[', static_cast<char>(byte), keys);
    } else if (byte >= 0x20 && byte <= 0x3F) {
        if (parameters_.size() < kMaxParameters)
            parameters_.push_back(static_cast<char>(byte));
        else
            parameters_overflowed_ = true;
    } else {
        // A control byte cuts the sequence short: what was read is dropped, the byte counts.
        state_ = State::ground;
        ground_byte(byte, keys);
    }
}

void KeyDecoder::ss3_byte(std::uint8_t byte, std::deque<int>& keys) {
    if (byte >= 0x30 && byte <= 0x3F && parameters_.size() < kMaxParameters) {
        parameters_.push_back(static_cast<char>(byte));  // modifiers, as in ESC O 5A
    } else if (is_final_byte(byte)) {
        finish_sequence('O', static_cast<char>(byte), keys);
    } else {
        state_ = State::ground;
        ground_byte(byte, keys);
    }
}

void KeyDecoder::start_utf8(std::uint8_t lead, bool drop) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_bytes_left_ = 1;
        code_point_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_bytes_left_ = 2;
        code_point_ = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_bytes_left_ = 3;
        code_point_ = lead & 0x07;
    } else {
        return;  // not a lead byte: dropped
    }
    utf8_length_ = continuation_bytes_left_ + 1;
    drop_character_ = drop;
    state_ = State::utf8;
}

void KeyDecoder::utf8_byte(std::uint8_t byte, std::deque<int>& keys) {
    if ((byte & 0xC0) != 0x80) {
        // The character broke off: it is dropped, the byte counts on its own.
        state_ = State::ground;
        ground_byte(byte, keys);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--continuation_bytes_left_ > 0) return;
    state_ = State::ground;
    const bool overlong = (utf8_length_ == 3 && code_point_ < 0x800) || (utf8_length_ == 4 && code_point_ < 0x10000);
    const bool surrogate = code_point_ >= 0xD800 && code_point_ <= 0xDFFF;
    if (drop_character_ || overlong || surrogate || code_point_ > 0x10FFFF) return;
    if (const std::optional<int> typed = key_for_typed_character(code_point_))
        keys.push_back(pasting_ ? key::pasted(*typed) : *typed);
    else
        emit(key::kUnlisted, keys);  // a character the system cannot store, such as €
}

void KeyDecoder::x10_mouse_byte(std::uint8_t byte, std::deque<int>& keys) {
    parameters_.push_back(static_cast<char>(byte));
    if (parameters_.size() < kX10ReportBytes) return;
    state_ = State::ground;
    const auto number = [this](std::size_t index) {
        return static_cast<int>(static_cast<unsigned char>(parameters_[index])) - kX10Offset;
    };
    const int button = number(0);
    mouse_report(button, (button & kButtonBits) != kReleased, number(1), number(2), keys);
    parameters_.clear();
}

void KeyDecoder::finish_sgr_mouse(bool pressed, std::deque<int>& keys) {
    const std::optional<std::array<int, 3>> numbers = sgr_report_numbers(parameters_);
    if (numbers)
        mouse_report((*numbers)[0], pressed, (*numbers)[1], (*numbers)[2], keys);
    else
        emit(key::kUnlisted, keys);
}

void KeyDecoder::mouse_report(int button, bool pressed, int column, int row, std::deque<int>& keys) {
    // The press acts, as in the terminal's other programs; a release, motion, the other buttons
    // and the sideways wheel do nothing. Modifiers make no difference: a terminal keeps Shift
    // with the button for its own selection and reports nothing then.
    const int plain = button & ~kModifierBits;
    if ((plain & ~kButtonBits) == 0) button_held_ = pressed;
    if (!pressed) return;
    mouse::Action action = mouse::Action::press;
    if (plain == kWheelUp)
        action = mouse::Action::wheel_up;
    else if (plain == kWheelDown)
        action = mouse::Action::wheel_down;
    else if (plain != kFirstButton)
        return;
    // Reports count cells from 1.
    emit(mouse::code({action, row - 1, column - 1}), keys);
}

void KeyDecoder::finish_sequence(char introducer, char final_byte, std::deque<int>& keys) {
    state_ = State::ground;
    if (introducer == '[' && !parameters_overflowed_) {
        if (final_byte == 'M' && parameters_.empty()) {
            state_ = State::x10_mouse;
            return;
        }
        if ((final_byte == 'M' || final_byte == 'm') && !parameters_.empty() && parameters_.front() == '<') {
            finish_sgr_mouse(final_byte == 'M', keys);
            return;
        }
    }
    if (introducer == '[' && final_byte == '~' && !parameters_overflowed_) {
        if (parameters_ == "200") {
            pasting_ = true;
            return;
        }
        if (parameters_ == "201") {
            pasting_ = false;
            return;
        }
    }
    const std::optional<std::string> form =
        parameters_overflowed_ ? std::nullopt : normal_form(introducer, parameters_, final_byte);
    const std::optional<int> found = form ? key_of_sequence(*form) : std::nullopt;
    emit(found.value_or(key::kUnlisted), keys);
}

void KeyDecoder::emit(int key, std::deque<int>& keys) const {
    // Inside a paste only characters count: keys and sequences are swallowed.
    if (!pasting_) keys.push_back(key);
}

}  // namespace kalendici::platform
