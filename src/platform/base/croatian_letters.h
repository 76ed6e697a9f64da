// The 7-bit Croatian convention: the five letter pairs stored in the codes of ASCII's brackets
// and braces, with the letters they stand for. The one table the keyboard, the case mapping and
// the screens read.
#pragma once

#include <array>

namespace kalendici::platform {

struct CroatianLetterPair {
    char small_code;
    char capital_code;
    char32_t small_letter;
    char32_t capital_letter;
};

inline constexpr std::array<CroatianLetterPair, 5> kCroatianLetterPairs{{
    {'{', '[', U'š', U'Š'},
    {'}', ']', U'ć', U'Ć'},
    {'`', '@', U'ž', U'Ž'},
    {'~', '^', U'č', U'Č'},
    {'|', '\\', U'đ', U'Đ'},
}};

}  // namespace kalendici::platform
