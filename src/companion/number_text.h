// Whole numbers in the texts the commands write.
#pragma once

#include <array>
#include <charconv>
#include <string>

namespace kalendici::companion {

// Appends `number` in decimal digits, "-" before a negative one.
inline void append_number(std::string& text, int number) {
    std::array<char, 16> digits{};
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
}

}  // namespace kalendici::companion
