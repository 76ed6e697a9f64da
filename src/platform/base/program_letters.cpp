#include "platform/base/program_letters.h"

#include "platform/base/cp437.h"
#include "platform/base/croatian_letters.h"

namespace kalendici::platform {

char32_t character_of_program_byte(std::uint8_t byte) {
    for (const CroatianLetterPair& pair : kCroatianLetterPairs) {
        if (byte == static_cast<std::uint8_t>(pair.small_code)) return pair.small_letter;
        if (byte == static_cast<std::uint8_t>(pair.capital_code)) return pair.capital_letter;
    }
    return cp437_to_unicode(byte);
}

std::string utf8_of_program_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) append_utf8(out, character_of_program_byte(static_cast<std::uint8_t>(byte)));
    return out;
}

std::optional<char> seven_bit_byte_of(char32_t character) {
    for (const CroatianLetterPair& pair : kCroatianLetterPairs) {
        if (character == pair.small_letter) return pair.small_code;
        if (character == pair.capital_letter) return pair.capital_code;
        if (character == static_cast<char32_t>(pair.small_code) ||
            character == static_cast<char32_t>(pair.capital_code))
            return std::nullopt;
    }
    if (character < 0x20 || character > 0x7E) return std::nullopt;
    return static_cast<char>(character);
}

}  // namespace kalendici::platform
