// A person of the birthday table, as the layers above it see one: a name as text and a birth
// date as a date.
#pragma once

#include <cstdint>
#include <string>

namespace kalendici::birthdays {

// A name has at most this many characters: a longer one is cut when it is added.
inline constexpr int kNameWidth = 36;

struct Person {
    // The name in the program's own letters: the 7-bit Croatian convention ("@[\]^" are
    // Ž Š Đ Ć Č, "`{|}~" are ž š đ ć č), code page 437 for the other bytes. Without the blanks
    // that fill it up to kNameWidth; blanks before it are part of it.
    std::string name;
    // The birth date as a Julian day number (platform/base/julian_day.h); 0 when there is none,
    // or when the table holds no valid date.
    std::int32_t birth_date = 0;

    bool operator==(const Person&) const = default;
};

}  // namespace kalendici::birthdays
