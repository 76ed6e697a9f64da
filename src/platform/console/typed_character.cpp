#include "platform/console/typed_character.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/console/cp437.h"

namespace kalendici::platform {

namespace {

constexpr std::array<std::pair<char32_t, int>, 10> kCroatianLetters{{
    {U'Ž', 0x40},
    {U'Š', 0x5B},
    {U'Đ', 0x5C},
    {U'Ć', 0x5D},
    {U'Č', 0x5E},
    {U'ž', 0x60},
    {U'š', 0x7B},
    {U'đ', 0x7C},
    {U'ć', 0x7D},
    {U'č', 0x7E},
}};

}  // namespace

std::optional<int> key_for_typed_character(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
    for (const auto& [letter, code] : kCroatianLetters)
        if (letter == character) return code;
    // The PC glyphs of the codes below 0x20 and of 0x7F (a typed ☺ or ⌂) would arrive as the
    // control keys that share those codes, Home or an arrow: such characters are dropped.
    const std::optional<std::uint8_t> code = unicode_to_cp437(character);
    if (!code || *code < 0x80) return std::nullopt;
    return *code;
}

}  // namespace kalendici::platform
