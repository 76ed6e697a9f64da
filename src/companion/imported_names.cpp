/*
 * Turns a UTF-8 name into the 7-bit form the table stores, and makes other text fit to be shown.
 * stored_name_of walks the name once, sending plain ASCII straight to the result and the rest
 * through decoding, joining with a combining mark and append_seven_bit; trimming, the length check
 * and the capitals then work on the converted bytes. The first problem ends the work and leaves
 * the name empty. shown_text is a separate walk that replaces characters instead of refusing the
 * text.
 */
#include "companion/imported_names.h"

#include <array>
#include <optional>

#include "birthdays/person.h"
#include "platform/base/base_letters.h"
#include "platform/base/program_letters.h"
#include "platform/base/utf8.h"
#include "toolkit/croatian_text.h"

namespace kalendici::companion {

namespace {

// The bytes that stand for themselves in the 7-bit convention.
const std::array<bool, 256> kPlainAscii = [] {
    std::array<bool, 256> plain{};
    // An optional without a value equals no char, so a character that has no 7-bit byte is not
    // plain either.
    for (char32_t c = 0; c < 0x80; ++c) plain[c] = platform::seven_bit_byte_of(c) == static_cast<char>(c);
    return plain;
}();

// Appends the 7-bit form of a character: false when it has none.
bool append_seven_bit(std::string& out, char32_t character) {
    if (const std::optional<char> byte = platform::seven_bit_byte_of(character)) {
        out += *byte;
        return true;
    }
    const std::u32string_view letters = platform::base_letters_of(character);
    if (letters.empty()) return false;
    // One character may become several letters, and each optional is read unchecked:
    // base_letters_of must give only letters that have a 7-bit byte.
    for (const char32_t letter : letters) out += *platform::seven_bit_byte_of(letter);
    return true;
}

bool is_control_or_direction(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x200E || c == 0x200F || c == 0x061C;
}

}  // namespace

StoredName stored_name_of(std::string_view utf8) {
    StoredName stored;
    std::string seven_bit;
    for (std::size_t at = 0; at < utf8.size();) {
        // Printable ASCII that is no Croatian letter's code, nearly every character of a name,
        // is stored as it is, unless a combining mark follows it.
        const auto byte = static_cast<unsigned char>(utf8[at]);
        // A byte of 0x80 or above may begin a combining mark, so "c" before U+030C goes the longer
        // way and can become "č".
        if (kPlainAscii[byte] && (at + 1 == utf8.size() || static_cast<unsigned char>(utf8[at + 1]) < 0x80)) {
            seven_bit += utf8[at++];
            continue;
        }
        const platform::Utf8Step step = platform::utf8_step(utf8, at);
        at += step.length;
        char32_t character = step.valid ? step.character : 0xFFFD;
        if (at < utf8.size()) {
            const platform::Utf8Step next = platform::utf8_step(utf8, at);
            if (next.valid && platform::is_combining_mark(next.character)) {
                if (const char32_t composed = platform::croatian_letter_of(character, next.character))
                    character = composed;
                // Any other mark is left out: the letter before it stays its base letter.
                at += next.length;
            }
        }
        // Only one mark is taken together with its letter; a second one, or one that opens the
        // name, arrives here and is dropped.
        if (platform::is_combining_mark(character)) continue;
        if (!append_seven_bit(seven_bit, character)) {
            stored.problem = StoredName::Problem::unstorable;
            stored.character = character;
            return stored;
        }
    }
    const std::string_view trimmed = toolkit::trim_blanks(seven_bit);
    if (trimmed.empty()) {
        stored.problem = StoredName::Problem::empty;
        return stored;
    }
    // Measured after conversion and trimming, so outer blanks and the second UTF-8 byte of "č" do
    // not count against the width.
    if (trimmed.size() > static_cast<std::size_t>(birthdays::kNameWidth)) {
        stored.problem = StoredName::Problem::too_long;
        return stored;
    }
    stored.name = toolkit::HRTOKUPP(toolkit::CROLOWER(trimmed));
    return stored;
}

std::string shown_text(std::string_view utf8, std::size_t longest) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        // Tested only while input remains, so a text of exactly `longest` characters gets no "…".
        if (characters == longest) {
            shown += "…";
            break;
        }
        const platform::Utf8Step step = platform::utf8_step(utf8, at);
        if (!step.valid || is_control_or_direction(step.character))
            shown += '?';
        else
            shown.append(utf8.substr(at, step.length));
        at += step.length;
        ++characters;
    }
    return shown;
}

}  // namespace kalendici::companion
