#include "platform/console/typed_character.h"

#include <cstdint>

#include "platform/base/cp437.h"
#include "platform/base/croatian_letters.h"

namespace kalendici::platform {

std::optional<int> key_for_typed_character(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
    for (const CroatianLetterPair& pair : kCroatianLetterPairs) {
        if (pair.small_letter == character) return static_cast<unsigned char>(pair.small_code);
        if (pair.capital_letter == character) return static_cast<unsigned char>(pair.capital_code);
    }
    // The PC glyphs of the codes below 0x20 and of 0x7F (a typed ☺ or ⌂) would arrive as the
    // control keys that share those codes, Home or an arrow: such characters are dropped.
    const std::optional<std::uint8_t> code = unicode_to_cp437(character);
    if (!code || *code < 0x80) return std::nullopt;
    return *code;
}

}  // namespace kalendici::platform
