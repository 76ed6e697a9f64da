// The letters of other languages in a name, for a table that stores only the 7-bit Croatian
// convention: each letter it lacks taken to its base letter or letters (é → e, ö → o, ß → ss,
// the digraph ǆ → d and ž), and the typographic forms of ASCII's marks to the marks (’ → ').
#pragma once

#include <string_view>

namespace kalendici::platform {

// What stands for `character` in ASCII and the ten Croatian letters (UTF-8): empty for a
// character that has no such form (Cyrillic, Greek, CJK, emoji...) and for those that need
// none (ASCII, the Croatian letters themselves).
std::u32string_view base_letters_of(char32_t character);

// A combining mark (U+0300 to U+036F) that follows its letter in decomposed text.
constexpr bool is_combining_mark(char32_t character) { return character >= 0x300 && character <= 0x36F; }

// The Croatian letter that a letter and a following combining mark make (c and the caron make
// č, c and the acute ć...), or 0 where they make none.
char32_t croatian_letter_of(char32_t letter, char32_t mark);

}  // namespace kalendici::platform
