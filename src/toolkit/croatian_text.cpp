/*
 * Maps the case of text byte by byte, trims it, capitalises names and writes a date out in words.
 * The two whole-text conversions trim first and then run one shared loop with their own byte
 * function. Name capitalisation works on a copy instead, changing single positions and leaving the
 * other letters as they are.
 */
#include "toolkit/croatian_text.h"

#include <array>

#include "platform/base/croatian_letters.h"

namespace kalendici::toolkit {

namespace {

// Looked up by weekday number, Sunday being 0, so the order matters.
constexpr std::array<std::string_view, 7> kDayNames = {
    "Nedjelja", "Ponedjeljak", "Utorak", "Srijeda", "^etvrtak", "Petak", "Subota",
};
// The months stand in the genitive, as a Croatian date needs them after the day.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "sije~nja", "velja~e",  "o`ujka", "travnja",   "svibnja",   "lipnja",
    "srpnja",   "kolovoza", "rujna",  "listopada", "studenoga", "prosinca",
};

// The plain case mapping touches only a..z / A..Z; the Croatian pairs are mapped besides.
char upper_byte(char character) { return kCapitals[static_cast<unsigned char>(character)]; }

// A byte that is neither A..Z nor a Croatian capital comes back unchanged, small letters included.
char lower_byte(char character) {
    if (character >= 'A' && character <= 'Z') return static_cast<char>(character + 0x20);
    for (const platform::CroatianLetterPair& pair : platform::kCroatianLetterPairs)
        if (character == pair.capital_code) return pair.small_code;
    return character;
}

std::string mapped(std::string_view text, char (*map)(char)) {
    std::string result(text);
    for (char& character : result) character = map(character);
    return result;
}

// CROUPPER of the character at `at`, in place: a blank or line break there, which CROUPPER
// trims away, is taken out.
void capitalise_at(std::string& text, std::size_t at) {
    // The position can lie just past the end, when the text is empty or its last character is a
    // space.
    if (at >= text.size()) return;
    if (trimmed_as_croupper_trims(std::string_view(text).substr(at, 1)).empty())
        text.erase(at, 1);
    else
        text[at] = upper_byte(text[at]);
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of spaces alone has to leave here, since substr throws when it starts at npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Case mapping leaves the trimmed bytes alone, so trimming before or after it is the same.
std::string_view trimmed_as_croupper_trims(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Only the front loses tabs and line breaks: "\tana\t" becomes "ana\t".
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    return text;
}

std::string CROUPPER(std::string_view text) { return mapped(trimmed_as_croupper_trims(text), upper_byte); }

std::string CROLOWER(std::string_view text) { return mapped(trimmed_as_croupper_trims(text), lower_byte); }

// Each space is searched for again after the step before it, because that step may have erased a
// character. "ana marija kova" has spaces at 3 and 10, so positions 0, 4 and 11 are raised. In
// "ana  marija" position 4 is the second space and is taken out; the last search then finds the
// space at 3 and raises the "m". Without a space the later steps return to position 0, which still
// raises the "a" of " ana" after the first step removed its blank.
std::string HRTOKUPP(std::string_view text) {
    std::string result(text);
    capitalise_at(result, 0);
    const std::size_t first_space = result.find(' ');
    capitalise_at(result, first_space == std::string::npos ? 0 : first_space + 1);
    const std::size_t last_space = result.rfind(' ');
    capitalise_at(result, last_space == std::string::npos ? 0 : last_space + 1);
    return result;
}

// The weekday must be 0 to 6 and the month 1 to 12, as neither lookup checks its index; month 3
// reads entry 2, "o`ujka".
std::string CRODATUM(const platform::LocalTime& today) {
    std::string text(kDayNames[static_cast<std::size_t>(today.weekday)]);
    text.append(", ").append(std::to_string(today.day)).append(". ");
    text.append(kMonthNames[static_cast<std::size_t>(today.month - 1)]);
    text.append(" ").append(std::to_string(today.year)).append(".");
    return text;
}

}  // namespace kalendici::toolkit
