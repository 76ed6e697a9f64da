#include "toolkit/croatian_text.h"

#include <array>

#include "platform/base/croatian_letters.h"

namespace kalendici::toolkit {

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {
    "Nedjelja", "Ponedjeljak", "Utorak", "Srijeda", "^etvrtak", "Petak", "Subota",
};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "sije~nja", "velja~e",  "o`ujka", "travnja",   "svibnja",   "lipnja",
    "srpnja",   "kolovoza", "rujna",  "listopada", "studenoga", "prosinca",
};

// Trailing spaces go first, then the leading run of spaces, tabs, carriage returns and line
// feeds. Case mapping leaves these bytes alone, so trimming before or after it is the same.
std::string_view trimmed(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return text.substr(first == std::string_view::npos ? text.size() : first);
}

// The plain case mapping touches only a..z / A..Z; the Croatian pairs are mapped besides.
char upper_byte(char character) { return kCapitals[static_cast<unsigned char>(character)]; }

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

// s with CROUPPER applied to the character after the first `prefix` characters.
std::string capitalise_after(const std::string& text, std::size_t prefix) {
    if (prefix >= text.size()) return text;
    return text.substr(0, prefix) + CROUPPER(text.substr(prefix, 1)) + text.substr(prefix + 1);
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CROUPPER(std::string_view text) { return mapped(trimmed(text), upper_byte); }

std::string CROLOWER(std::string_view text) { return mapped(trimmed(text), lower_byte); }

std::string HRTOKUPP(std::string_view text) {
    std::string result = capitalise_after(std::string(text), 0);
    const std::size_t first_space = result.find(' ');
    result = capitalise_after(result, first_space == std::string::npos ? 0 : first_space + 1);
    const std::size_t last_space = result.rfind(' ');
    return capitalise_after(result, last_space == std::string::npos ? 0 : last_space + 1);
}

std::string CRODATUM(const platform::LocalTime& today) {
    std::string text(kDayNames[static_cast<std::size_t>(today.weekday)]);
    text.append(", ").append(std::to_string(today.day)).append(". ");
    text.append(kMonthNames[static_cast<std::size_t>(today.month - 1)]);
    text.append(" ").append(std::to_string(today.year)).append(".");
    return text;
}

}  // namespace kalendici::toolkit
