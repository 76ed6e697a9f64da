/*
 * Reads a birthday from a vCard value or from free text without guessing between two readings.
 * read_text_date tries the fixed vCard forms first, then cuts the text into tokens and passes them
 * to read_with_month_name if there is a word among them, else to read_numbers. Empty text gives a
 * default ReadBirthday, which is kept apart from unreadable text. Months and days are passed on as
 * read, with no check here that such a day exists.
 */
#include "companion/read_birthdays.h"

#include <array>
#include <string>
#include <vector>

#include "platform/base/ascii_case.h"

namespace kalendici::companion {

namespace {

using Kind = ReadBirthday::Kind;

constexpr ReadBirthday kUnreadable{Kind::unreadable};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!is_digit(c)) return false;
    return true;
}

// Has no check for digits or overflow: callers pass digits only, and at most four of them.
int number_of(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Year 0 stands for an unknown year, so "0000-05-17" keeps its month and day as a birthday without
// a year.
ReadBirthday dated(int year, int month, int day) {
    if (year == 0) return {Kind::no_year, 0, month, day};
    return {Kind::date, year, month, day};
}

// The months by name: English (whole and in three letters) and Croatian (the name and its
// genitive, as a date writes it), in small letters and UTF-8.
struct MonthName {
    std::string_view name;
    int month;
};
constexpr MonthName kMonthNames[] = {
    {"january", 1},   {"jan", 1},        {"february", 2},  {"feb", 2},        {"march", 3},     {"mar", 3},
    {"april", 4},     {"apr", 4},        {"may", 5},       {"june", 6},       {"jun", 6},       {"july", 7},
    {"jul", 7},       {"august", 8},     {"aug", 8},       {"september", 9},  {"sep", 9},       {"sept", 9},
    {"october", 10},  {"oct", 10},       {"november", 11}, {"nov", 11},       {"december", 12}, {"dec", 12},
    {"siječanj", 1},  {"siječnja", 1},   {"veljača", 2},   {"veljače", 2},    {"ožujak", 3},    {"ožujka", 3},
    {"travanj", 4},   {"travnja", 4},    {"svibanj", 5},   {"svibnja", 5},    {"lipanj", 6},    {"lipnja", 6},
    {"srpanj", 7},    {"srpnja", 7},     {"kolovoz", 8},   {"kolovoza", 8},   {"rujan", 9},     {"rujna", 9},
    {"listopad", 10}, {"listopada", 10}, {"studeni", 11},  {"studenoga", 11}, {"studenog", 11}, {"prosinac", 12},
    {"prosinca", 12},
};

// The capitals of ASCII and of the Croatian letters in small letters, for a month's name.
std::string small_letters(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kCroatian = {{
        {"Č", "č"},
        {"Ć", "ć"},
        {"Ž", "ž"},
        {"Š", "š"},
        {"Đ", "đ"},
    }};
    std::string out;
    for (std::size_t at = 0; at < word.size(); ++at) {
        bool mapped = false;
        for (const auto& [capital, small] : kCroatian) {
            if (word.substr(at, capital.size()) == capital) {
                out += small;
                // Each of these capitals is two bytes in UTF-8; the loop's own step passes the
                // last one, so "Č" moves `at` by 2 in all.
                at += capital.size() - 1;
                mapped = true;
                break;
            }
        }
        if (!mapped) out += platform::ascii_lower(word[at]);
    }
    return out;
}

// The whole word must match an entry, so "janu" is no month; 0 tells the caller so.
int month_named(std::string_view word) {
    const std::string small = small_letters(word);
    for (const MonthName& month : kMonthNames)
        if (month.name == small) return month.month;
    return 0;
}

// A run of digits, or of letters (any byte above ASCII counts as a letter: UTF-8), and the
// separator that came before it.
struct Token {
    // A view into the text given to tokens_of, which must outlive the tokens.
    std::string_view text;
    char before = ' ';  // '.', '/', '-', ',' or ' ' (spaces only, or nothing)
    bool number = false;
};

// False for a character that belongs in no date.
bool tokens_of(std::string_view text, std::vector<Token>& tokens) {
    char separator = ' ';
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
        if (is_digit(c) || letter) {
            std::size_t end = at;
            while (end < text.size() &&
                   (is_digit(c) ? is_digit(text[end])
                                : ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z') ||
                                   static_cast<unsigned char>(text[end]) >= 0x80)))
                ++end;
            // Letters and digits that touch become two tokens, the second with ' ' before it:
            // "17May" reads like "17 May".
            tokens.push_back({text.substr(at, end - at), separator, is_digit(c)});
            separator = ' ';
            at = end;
            continue;
        }
        if (c == '.' || c == '/' || c == '-' || c == ',') {
            if (separator != ' ') return false;  // two marks in a row
            separator = c;
        } else if (c != ' ' && c != '\t') {
            return false;
        }
        // Blanks leave a pending mark in place, so in "17. 5." the 5 still has '.' before it; the
        // mark after the last token is dropped.
        ++at;
    }
    return true;
}

ReadBirthday read_numbers(const std::vector<Token>& tokens) {
    if (tokens.size() == 2) {
        // Day and month with dots: "17.5." or "17. 5."
        if (tokens[1].before != '.' || tokens[0].text.size() > 2 || tokens[1].text.size() > 2) return kUnreadable;
        return {Kind::no_year, 0, number_of(tokens[1].text), number_of(tokens[0].text)};
    }
    if (tokens.size() != 3) return kUnreadable;
    const char mark = tokens[1].before;
    // Both marks must be the same one of '.', '/' and '-': "17.5/1980" is refused, and so are
    // numbers parted by blanks or commas.
    if (tokens[2].before != mark || mark == ' ' || mark == ',') return kUnreadable;
    const std::string_view a = tokens[0].text, b = tokens[1].text, c = tokens[2].text;
    // Four digits in front can only be the year, so the month comes next with any of the three
    // marks: "1980/5/17" is 17 May.
    if (a.size() == 4 && b.size() <= 2 && c.size() <= 2) return dated(number_of(a), number_of(b), number_of(c));
    if (c.size() != 4 || a.size() > 2 || b.size() > 2) return kUnreadable;
    const int first = number_of(a), second = number_of(b), year = number_of(c);
    // Dots are read as day first, whatever the numbers: "3.4.1980" is 3 April.
    if (mark == '.') return dated(year, second, first);
    // With slashes and dashes the day comes first in Europe and second in America: only a
    // number above 12 or the two being equal leaves one reading.
    if (first == second || (first > 12 && second <= 12)) return dated(year, second, first);
    // "5/25/1980" can only be 25 May, as there is no month 25.
    if (second > 12 && first <= 12) return dated(year, first, second);
    // Either both orders are possible, as in "3/4/1980", or neither is, as in "13/14/1980".
    return kUnreadable;
}

// The parts are told apart by their kind and length, not their order or marks, so "17. svibnja
// 1980." and "May 17, 1980" give the same date. One or two digits are the day, four the year; a
// second word, a second day or a two-digit year such as the 80 in "17 May 80" makes the text
// unreadable.
ReadBirthday read_with_month_name(const std::vector<Token>& tokens) {
    int month = 0;
    std::string_view day, year;
    for (const Token& token : tokens) {
        if (!token.number) {
            if (month != 0) return kUnreadable;
            month = month_named(token.text);
            if (month == 0) return kUnreadable;
        } else if (token.text.size() <= 2 && day.empty()) {
            day = token.text;
        } else if (token.text.size() == 4 && year.empty()) {
            year = token.text;
        } else {
            return kUnreadable;
        }
    }
    if (day.empty()) return kUnreadable;
    if (year.empty()) return {Kind::no_year, 0, month, number_of(day)};
    return dated(number_of(year), month, number_of(day));
}

}  // namespace

// Gives a view into the same text, empty when there is nothing but blanks and tabs.
std::string_view without_outer_space(std::string_view text) {
    // By hand: find_first_not_of looks each character up in the set with a call of its own.
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

ReadBirthday read_vcard_date(std::string_view value) {
    value = without_outer_space(value);
    if (value.empty()) return {};
    // A time of day is cut off unread: "1980-05-17T08:30:00Z" is read as "1980-05-17".
    const std::size_t time = value.find_first_of("Tt");
    if (time != std::string_view::npos) value = value.substr(0, time);
    if (value.substr(0, 2) == "--") {
        std::string_view rest = value.substr(2);
        // A date without a year comes as "--05-17" or, below, as "--0517". The length is tested
        // before rest[2] is looked at, which keeps the index in range.
        if (rest.size() == 5 && rest[2] == '-') {
            if (!all_digits(rest.substr(0, 2)) || !all_digits(rest.substr(3))) return kUnreadable;
            return {Kind::no_year, 0, number_of(rest.substr(0, 2)), number_of(rest.substr(3))};
        }
        if (rest.size() == 4 && all_digits(rest))
            return {Kind::no_year, 0, number_of(rest.substr(0, 2)), number_of(rest.substr(2))};
        return kUnreadable;
    }
    if (value.size() == 10 && value[4] == '-' && value[7] == '-' && all_digits(value.substr(0, 4)) &&
        all_digits(value.substr(5, 2)) && all_digits(value.substr(8, 2)))
        return dated(number_of(value.substr(0, 4)), number_of(value.substr(5, 2)), number_of(value.substr(8, 2)));
    if (value.size() == 8 && all_digits(value))
        return dated(number_of(value.substr(0, 4)), number_of(value.substr(4, 2)), number_of(value.substr(6, 2)));
    return kUnreadable;
}

ReadBirthday read_text_date(std::string_view text) {
    text = without_outer_space(text);
    if (text.empty()) return {};
    // The vCard reader cuts its own copy of the view at a "t", so "August 17" fails there as
    // "Augus" but is still whole for the tokens below.
    if (const ReadBirthday as_vcard = read_vcard_date(text); as_vcard.kind != Kind::unreadable) return as_vcard;
    std::vector<Token> tokens;
    // Text of a lone mark, such as "-", gives no tokens and is unreadable, not empty.
    if (!tokens_of(text, tokens) || tokens.empty()) return kUnreadable;
    bool only_zeros = true;
    bool names = false;
    for (const Token& token : tokens) {
        if (!token.number) names = true;
        if (!token.number || token.text.find_first_not_of('0') != std::string_view::npos) only_zeros = false;
    }
    // A date filled with zeros, such as "00.00.0000", counts as no date given, like empty text; a
    // single word or other digit rules this out.
    if (only_zeros) return {};
    return names ? read_with_month_name(tokens) : read_numbers(tokens);
}

}  // namespace kalendici::companion
