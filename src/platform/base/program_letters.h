// The program's own letters, as names are stored in the birthday table and the screens' texts are
// kept: the 7-bit Croatian convention ("@[\]^" are Ž Š Đ Ć Č, "`{|}~" are ž š đ ć č), code page
// 437 for the other bytes. For text that leaves or enters the program as Unicode: a calendar,
// an address book, a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalendici::platform {

// The character a byte of the program's letters stands for.
char32_t character_of_program_byte(std::uint8_t byte);
// The text in UTF-8, the Croatian letters as letters.
std::string utf8_of_program_text(std::string_view text);
// The same at the end of `out`, for those who write the names of millions of people.
void append_utf8_of_program_text(std::string& out, std::string_view text);
// The byte that stores a character in the 7-bit convention, which every dBASE program reads the
// same way: the ten Croatian letters and the printable ASCII characters that are not their codes.
// None for any other character: a byte of code page 437 above 0x7F is not taken, since other
// programs read those bytes in other code pages.
std::optional<char> seven_bit_byte_of(char32_t character);

}  // namespace kalendici::platform
