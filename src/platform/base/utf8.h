// Reading UTF-8 text one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace kalendici::platform {

// One step through UTF-8 text: a character and the bytes it took, or (`valid` false) a single
// byte that begins no well-formed character, such as a file name's byte in another set.
struct Utf8Step {
    char32_t character = 0;
    std::size_t length = 1;
    bool valid = false;
};

// The step at `at`, which lies inside `text`.
Utf8Step utf8_step(std::string_view text, std::size_t at);

}  // namespace kalendici::platform
