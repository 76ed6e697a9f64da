// Key presses as a terminal sends them, turned into keys by the terminal's own decoder: for the
// tests that type real key presses into a headless console.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace kalendici::testing {

// The bytes of one key press, then the time-out that ends any sequence.
inline std::vector<int> decoded_keys(std::string_view bytes) {
    platform::KeyDecoder decoder;
    std::deque<int> keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    return {keys.begin(), keys.end()};
}

struct KeyPress {
    const char* name;
    std::string bytes;
};

// Keys the system has no code for, as xterm sends them.
inline const KeyPress kKeysWithoutACode[] = {
    {"F1", "\x1bOP"},
    {"Alt+x", "\x1bx"},
    {"Shift+Tab", "\x1b[Z"},
    {"a typed euro sign", "\xe2\x82\xac"},
};

}  // namespace kalendici::testing
