#include "platform/base/program_letters.h"

#include <algorithm>
#include <array>
#include <cstring>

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

namespace {

// The UTF-8 form of a byte of the program's letters: a character of code page 437 takes at
// most three octets.
struct Utf8Form {
    std::array<char, 3> octets{};
    std::uint8_t length = 0;
};

const std::array<Utf8Form, 256>& utf8_forms() {
    static const std::array<Utf8Form, 256> forms = [] {
        std::array<Utf8Form, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            std::string utf8;
            append_utf8(utf8, character_of_program_byte(static_cast<std::uint8_t>(byte)));
            std::copy(utf8.begin(), utf8.end(), table[byte].octets.begin());
            table[byte].length = static_cast<std::uint8_t>(utf8.size());
        }
        return table;
    }();
    return forms;
}

}  // namespace

std::string utf8_of_program_text(std::string_view text) {
    std::string out;
    append_utf8_of_program_text(out, text);
    return out;
}

void append_utf8_of_program_text(std::string& out, std::string_view text) {
    const std::array<Utf8Form, 256>& forms = utf8_forms();
    // A piece at a time through a buffer of the most it can take: three octets are copied
    // whatever a character's length, and the next character's octets go over those not taken.
    constexpr std::size_t kPiece = 64;
    std::array<char, 3 * kPiece> converted;
    for (std::size_t from = 0; from < text.size(); from += kPiece) {
        char* at = converted.data();
        for (const char byte : text.substr(from, kPiece)) {
            const Utf8Form& form = forms[static_cast<std::uint8_t>(byte)];
            std::memcpy(at, form.octets.data(), form.octets.size());
            at += form.length;
        }
        out.append(converted.data(), at);
    }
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
