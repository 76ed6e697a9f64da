// Code page 437, the IBM PC character set, and its Unicode characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalendici::platform {

// The Unicode character of each code, the codes below 0x20 and 0x7F as their PC glyphs.
char32_t cp437_to_unicode(std::uint8_t code);
// The code that shows this character, if the code page has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

// A character's UTF-8 form: `length` bytes, 1 to 4, at the front of `bytes`.
struct Utf8Bytes {
    std::array<char, 4> bytes{};
    std::size_t length = 0;
};
Utf8Bytes utf8_bytes(char32_t character);
void append_utf8(std::string& out, char32_t character);
// Every byte as the UTF-8 form of its code-page character.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace kalendici::platform
