// A name from another program as the table stores it: in the 7-bit Croatian letters, letters
// the table lacks taken to their base letters, capitalised as the add dialog capitalises.
#pragma once

#include <string>
#include <string_view>

namespace kalendici::companion {

struct StoredName {
    enum class Problem {
        none,
        empty,       // nothing but blanks
        unstorable,  // a character the table cannot store, even as a base letter
        too_long,    // more than birthdays::kNameWidth characters as stored
    };
    Problem problem = Problem::none;
    std::string name;        // in the program's letters, with no problem
    char32_t character = 0;  // the first that cannot be stored
};

// The name (UTF-8) as the add dialog stores a typed one: blanks before and after it taken off,
// those within it kept; the Croatian letters in their 7-bit codes (also when written as a
// letter and a combining mark); other letters as base_letters_of gives them, a combining mark
// after a letter left out; then the first, second and last words capitalised and the rest in
// small letters.
StoredName stored_name_of(std::string_view utf8);

// A text from a file as it may be shown to a person: every control character (which could
// move a terminal's cursor or change its modes) and every mark that turns the direction of
// text as "?", text that is no UTF-8 too, and at most `longest` characters, "…" after them.
std::string shown_text(std::string_view utf8, std::size_t longest = 60);

}  // namespace kalendici::companion
