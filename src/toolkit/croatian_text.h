// Case conversion and trimming that know the 7-bit Croatian letters, name capitalisation and
// today's date in words.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/base/croatian_letters.h"
#include "platform/console/console.h"

namespace kalendici::toolkit {

// CROUPPER (Croatian upper case): the ASCII letters and the 7-bit Croatian letters in capitals.
std::string CROUPPER(std::string_view text);
// CROLOWER (Croatian lower case): the ASCII and the 7-bit Croatian letters in small letters.
std::string CROLOWER(std::string_view text);
// The text without its leading and trailing blanks (spaces only): a name as it is shown.
std::string_view trim_blanks(std::string_view text);
// The text as CROUPPER and CROLOWER trim it: the trailing spaces, then the leading run of spaces,
// tabs, carriage returns and line feeds.
std::string_view trimmed_as_croupper_trims(std::string_view text);

// Each byte as CROUPPER maps it: a..z and the five small letters become capitals.
inline constexpr std::array<char, 256> kCapitals = [] {
    std::array<char, 256> capitals{};
    for (std::size_t byte = 0; byte < capitals.size(); ++byte) capitals[byte] = static_cast<char>(byte);
    for (char small = 'a'; small <= 'z'; ++small)
        capitals[static_cast<unsigned char>(small)] = static_cast<char>(small - 'a' + 'A');
    for (const platform::CroatianLetterPair& pair : platform::kCroatianLetterPairs)
        capitals[static_cast<unsigned char>(pair.small_code)] = pair.capital_code;
    return capitals;
}();

// CROUPPER(text) begins with, or equals, a text that is already upper-cased and trimmed; for
// comparing every record of a table without building a text per record. Such a text ends in
// no space, so where the text's bytes match it from the first kept one on, they are all kept:
// the trailing blanks need not be looked at.
inline std::size_t croupper_match_length(std::string_view text, std::string_view upper_prefix) {
    std::size_t first = 0;
    while (first < text.size() &&
           (text[first] == ' ' || text[first] == '\t' || text[first] == '\r' || text[first] == '\n'))
        ++first;
    if (text.size() - first < upper_prefix.size()) return std::string_view::npos;
    for (std::size_t index = 0; index < upper_prefix.size(); ++index)
        if (kCapitals[static_cast<unsigned char>(text[first + index])] != upper_prefix[index])
            return std::string_view::npos;
    return first + upper_prefix.size();
}
inline bool croupper_begins_with(std::string_view text, std::string_view upper_prefix) {
    return croupper_match_length(text, upper_prefix) != std::string_view::npos;
}
inline bool croupper_equals(std::string_view text, std::string_view upper) {
    const std::size_t matched = croupper_match_length(text, upper);
    return matched != std::string_view::npos && text.find_first_not_of(' ', matched) == std::string_view::npos;
}
// HRTOKUPP (Croatian text to capitals): the first, second and last words capitalised.
std::string HRTOKUPP(std::string_view text);
// CRODATUM (Croatian date): the weekday and the date written out in Croatian.
// "Srijeda, 4. o`ujka 1998."
std::string CRODATUM(const platform::LocalTime& today);

}  // namespace kalendici::toolkit
