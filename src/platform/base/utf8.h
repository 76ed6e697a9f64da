// Reading UTF-8 text one character at a time.
#pragma once

#include <cstddef>
#include <filesystem>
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

// A file name given as text (an argument) as a path: its bytes as they are on POSIX, read as
// UTF-8 on Windows, whose paths are UTF-16 (a std::string would be read in a code page there).
std::filesystem::path path_of_utf8(std::string_view name);

}  // namespace kalendici::platform
