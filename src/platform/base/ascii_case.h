// Case and digits without regard to the locale: only the ASCII letters have a case here, so
// every other byte (the 7-bit Croatian letters among them) compares as it is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kalendici::platform {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool equal_ignoring_ascii_case(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return ascii_upper(a) == ascii_upper(b); });
}

// The ASCII letters and digits of a character set's name, the letters in lower case, so that
// "UTF-8", "utf8" and "UTF_8" compare equal.
inline std::string charset_name_key(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key += c;
    }
    return key;
}

}  // namespace kalendici::platform
