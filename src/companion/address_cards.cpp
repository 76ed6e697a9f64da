/*
 * Writes one person's card to the caller's ContentLines, which fold and end the lines. The name is
 * escaped here first: whole for FN, word by word for N, so that the separators between N's parts
 * stay unescaped.
 */
#include "companion/address_cards.h"

#include <string>
#include <vector>

#include "birthdays/dates.h"

namespace kalendici::companion {

namespace {

// The words are views into the name and live no longer than its text; runs of blanks give no empty
// words.
std::vector<std::string_view> words_of(std::string_view name) {
    std::vector<std::string_view> words;
    for (std::size_t at = name.find_first_not_of(' '); at != std::string_view::npos;
         at = name.find_first_not_of(' ', at)) {
        const std::size_t end = std::min(name.find(' ', at), name.size());
        words.push_back(name.substr(at, end - at));
        at = end;
    }
    return words;
}

// N: family;given;additional;prefixes;suffixes, each part escaped, the additional names
// separated by commas.
std::string structured_name(std::string_view name) {
    const std::vector<std::string_view> words = words_of(name);
    std::string parts;
    // A single word counts as the given name: "Ana" gives ";Ana;;;", while "Ana Marija Horvat"
    // gives "Horvat;Ana;Marija;;".
    if (words.size() > 1) append_escaped_text(parts, words.back());
    parts += ';';
    if (!words.empty()) append_escaped_text(parts, words.front());
    parts += ';';
    // Written as at + 1, since size() - 1 would wrap around for a name without words.
    for (std::size_t at = 1; at + 1 < words.size(); ++at) {
        if (at > 1) parts += ',';
        append_escaped_text(parts, words[at]);
    }
    return parts + ";;";
}

}  // namespace

void add_card(ContentLines& lines, std::string_view name, const platform::CivilDate& birth) {
    lines.line("BEGIN:VCARD");
    lines.line("VERSION:4.0");
    lines.line("FN:", escaped_text(name));
    lines.line("N:", structured_name(name));
    lines.line("BDAY:", birthdays::basic_date_text(birth));
    lines.line("END:VCARD");
}

}  // namespace kalendici::companion
