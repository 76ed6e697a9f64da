// Case and digits without regard to the locale: only the ASCII letters have a case here, so
// every other byte (the 7-bit Croatian letters among them) compares as it is.
#pragma once

#include <algorithm>
#include <string_view>

namespace kalendici::platform {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool equal_ignoring_ascii_case(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return ascii_upper(a) == ascii_upper(b); });
}

}  // namespace kalendici::platform
