#include "toolkit/croatian_text.h"

#include <array>
#include <utility>

namespace kalendici::toolkit {

namespace {

// The five letter pairs of the 7-bit convention: small, capital.
constexpr std::array<std::pair<char, char>, 5> kLetterPairs{{
    {'{', '['},  // š Š
    {'}', ']'},  // ć Ć
    {'`', '@'},  // ž Ž
    {'~', '^'},  // č Č
    {'|', '\\'}, // đ Đ
}};

constexpr std::array<std::string_view, 7> kDayNames = {
    "Nedjelja", "Ponedjeljak", "Utorak", "Srijeda", "^etvrtak", "Petak", "Subota",
};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "sije~nja", "velja~e", "o`ujka",    "travnja",   "svibnja",   "lipnja",
    "srpnja",   "kolovoza", "rujna",    "listopada", "studenoga", "prosinca",
};

// Trailing spaces go first, then the leading run of spaces, tabs, carriage returns and line feeds.
std::string trim(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

// The plain case mapping touches only a..z / A..Z; the Croatian pairs are mapped afterwards.
std::string convert_case(std::string_view text, bool to_upper) {
    std::string result(text);
    for (char& character : result) {
        if (to_upper && character >= 'a' && character <= 'z') character = static_cast<char>(character - 0x20);
        if (!to_upper && character >= 'A' && character <= 'Z') character = static_cast<char>(character + 0x20);
    }
    result = trim(std::move(result));
    for (char& character : result)
        for (const auto& [small, capital] : kLetterPairs) {
            if (to_upper && character == small) character = capital;
            if (!to_upper && character == capital) character = small;
        }
    return result;
}

// s with CROUPPER applied to the character after the first `prefix` characters.
std::string capitalise_after(const std::string& text, std::size_t prefix) {
    if (prefix >= text.size()) return text;
    return text.substr(0, prefix) + CROUPPER(text.substr(prefix, 1)) + text.substr(prefix + 1);
}

}  // namespace

std::string CROUPPER(std::string_view text) { return convert_case(text, true); }

std::string CROLOWER(std::string_view text) { return convert_case(text, false); }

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
