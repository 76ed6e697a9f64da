// The stored forms of the table's two fields: a name blank-filled to its width, and a birth date
// as the eight characters "YYYYMMDD" of a dBASE date field, read without building a date for
// the passes over every record. Only the birthdays layer's own sources include it; above it
// nobody sees a stored byte.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kalendici::birthdays {

// The characters of a stored date.
inline constexpr std::size_t kStoredDateWidth = 8;

// The name a stored name field holds: without the blanks that fill it; a field of blanks alone
// holds no name.
inline std::string_view name_of_stored(std::string_view stored) {
    const std::size_t last = stored.find_last_not_of(' ');
    return stored.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The key of each "MMDD" from 0000 to 9999: the day and month as a day of 1900, which is what
// the key text "dd.mm" of a date reads back as; 0 where they are no day of 1900 (29 February).
inline constexpr std::array<std::uint16_t, 10000> kKeysOfMonthDays = [] {
    constexpr std::array<int, 12> kLengthsIn1900 = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::array<std::uint16_t, 10000> keys{};
    int key = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= kLengthsIn1900[static_cast<std::size_t>(month - 1)]; ++day)
            keys[static_cast<std::size_t>(month * 100 + day)] = static_cast<std::uint16_t>(++key);
    return keys;
}();

// Whether the eight bytes of a stored date, read as one number (in either byte order), are all
// digits: a digit is 0x30..0x39, so its high half is 3, and stays 3 when 6 is added.
constexpr bool all_eight_digits(std::uint64_t word) {
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    constexpr std::uint64_t kSixes = 0x0606060606060606;
    return (word & kHighHalves) == kZeros && ((word + kSixes) & kHighHalves) == kZeros;
}

// The ordering key read straight from a date field's stored bytes, as the index is built: a
// stored text that is no valid date is the empty date, key 0.
inline int ordering_key_of_stored(std::string_view stored) {
    // A stored date is valid when it is all digits, its year is not 0 and its day lies in its
    // month; every valid day and month has its key whatever the year, but 29 February, whose
    // key is 0 in every year. So only the year 0 needs looking at apart from the table.
    // The index reads millions of these in a row, inline: the eight characters are checked as
    // one number, the first character in its lowest byte.
    if (stored.size() != 8) return 0;
    std::uint64_t word = 0;
    std::memcpy(&word, stored.data(), sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    if (!all_eight_digits(word)) return 0;
    if ((word & 0xFFFFFFFF) == 0x30303030) return 0;
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    const std::uint64_t digits = word - kZeros;
    const auto digit = [digits](int at) { return static_cast<std::size_t>((digits >> (8 * at)) & 0x0F); };
    return kKeysOfMonthDays[digit(4) * 1000 + digit(5) * 100 + digit(6) * 10 + digit(7)];
}

}  // namespace kalendici::birthdays
