// vCard 2.1, 3.0 and 4.0 as address books and phones write them: lines folded by a space or a
// tab and, in quoted-printable values, by a soft line break; values in quoted-printable or
// base64, in the set CHARSET= names; grouped properties ("item1.BDAY"); cards within a card
// (2.1's AGENT), whose properties are not the outer card's.
#include <cstring>
#include <string>

#include "companion/read_contacts.h"
#include "platform/base/ascii_case.h"
#include "platform/base/messages.h"

namespace kalendici::companion {

namespace {

using platform::equal_ignoring_ascii_case;
using platform::Message;
using platform::message;
using platform::TextCharset;

enum class Encoding { plain, quoted_printable, base64 };

// A property's value with what its parameters say of its form, kept until the card ends.
struct RawValue {
    bool present = false;
    std::uint64_t line = 0;
    std::string value;
    std::string charset;  // as CHARSET= gives it; empty when not given
    Encoding encoding = Encoding::plain;
    bool text = false;      // VALUE=text
    std::string omit_year;  // X-APPLE-OMIT-YEAR=
};

struct Card {
    std::uint64_t line = 0;
    bool version_2_1 = false;
    std::size_t properties = 0;
    RawValue formatted_name, name, birthday;
};

// Where the name and parameters of a line end: its first colon outside double quotes.
std::size_t colon_of(std::string_view line) {
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') quoted = !quoted;
        if (line[at] == ':' && !quoted) return at;
    }
    return std::string_view::npos;
}

// The property's name without its group ("item1.BDAY" is BDAY), from a line's head.
std::string_view property_name(std::string_view head) {
    const std::size_t semicolon = head.find(';');
    std::string_view name = head.substr(0, semicolon);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

bool contains_ignoring_case(std::string_view text, std::string_view wanted) {
    for (std::size_t at = 0; at + wanted.size() <= text.size(); ++at)
        if (equal_ignoring_ascii_case(text.substr(at, wanted.size()), wanted)) return true;
    return false;
}

// The properties whose values are read: their lines are unfolded whole, others only looked at.
constexpr std::string_view kReadProperties[] = {"FN", "N", "BDAY", "BEGIN", "END", "VERSION"};

bool is_read(std::string_view name) {
    for (const std::string_view read : kReadProperties)
        if (equal_ignoring_ascii_case(name, read)) return true;
    return false;
}

// The next line unfolded, with the number of its first physical line (of a property that is not
// read, only its head); false at the end.
bool next_logical_line(InputLines& lines, std::string& out, std::uint64_t& number) {
    std::string_view physical;
    if (!lines.next(physical)) return false;
    number = lines.line_number();
    const std::size_t colon = colon_of(physical);
    const std::string_view head = physical.substr(0, colon);
    const bool whole = colon == std::string_view::npos || is_read(property_name(head));
    // Of a property that is not read only the head is kept, which says what it is.
    out.assign(whole ? physical : physical.substr(0, colon + 1));
    const bool quoted_printable =
        head.find(';') != std::string_view::npos && contains_ignoring_case(head, "QUOTED-PRINTABLE");
    bool soft_break = quoted_printable && !physical.empty() && physical.back() == '=';
    while (lines.next(physical)) {
        const bool folded = !physical.empty() && (physical[0] == ' ' || physical[0] == '\t');
        if (!soft_break && !folded) {
            lines.put_back();
            break;
        }
        if (whole) {
            if (soft_break)
                out.pop_back();  // the "=" of the soft line break
            else
                physical.remove_prefix(1);
            if (out.size() + physical.size() > InputLines::kLongestLine)
                lines.fail(message(Message::input_line_too_long, {platform::byte_count(InputLines::kLongestLine)}),
                           number);
            out += physical;
        }
        soft_break = quoted_printable && !physical.empty() && physical.back() == '=';
    }
    return true;
}

// Each parameter of a head ("BDAY;VALUE=date;X-APPLE-OMIT-YEAR=1604"), as `take(key, value)`:
// a bare parameter of 2.1 ("QUOTED-PRINTABLE") has an empty key; quotes are taken off.
template <class Take>
void for_each_parameter(std::string_view head, Take&& take) {
    std::size_t at = head.find(';');
    while (at != std::string_view::npos) {
        std::size_t end = at + 1;
        bool quoted = false;
        while (end < head.size() && (quoted || head[end] != ';')) {
            if (head[end] == '"') quoted = !quoted;
            ++end;
        }
        const std::string_view parameter = head.substr(at + 1, end - at - 1);
        const std::size_t equals = parameter.find('=');
        std::string_view value = equals == std::string_view::npos ? parameter : parameter.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        take(equals == std::string_view::npos ? std::string_view() : parameter.substr(0, equals), value);
        at = end < head.size() ? end : std::string_view::npos;
    }
}

void keep_value(RawValue& raw, std::string_view head, std::string_view value, std::uint64_t line) {
    if (raw.present && !raw.value.empty()) return;  // the first that gives one counts
    raw = RawValue{};
    raw.present = true;
    raw.line = line;
    raw.value.assign(value);
    for_each_parameter(head, [&raw](std::string_view key, std::string_view parameter) {
        const bool encoding = key.empty() || equal_ignoring_ascii_case(key, "ENCODING");
        if (encoding && equal_ignoring_ascii_case(parameter, "QUOTED-PRINTABLE"))
            raw.encoding = Encoding::quoted_printable;
        else if (encoding &&
                 (equal_ignoring_ascii_case(parameter, "BASE64") || equal_ignoring_ascii_case(parameter, "B")))
            raw.encoding = Encoding::base64;
        else if (equal_ignoring_ascii_case(key, "CHARSET"))
            raw.charset.assign(parameter);
        else if (equal_ignoring_ascii_case(key, "VALUE"))
            raw.text = equal_ignoring_ascii_case(parameter, "text");
        else if (equal_ignoring_ascii_case(key, "X-APPLE-OMIT-YEAR"))
            raw.omit_year.assign(parameter);
    });
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "=C5=BD" as its bytes; an "=" that starts no pair of hexadecimal digits stays as it is.
std::string quoted_printable_bytes(std::string_view value) {
    std::string out;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '=' && at + 2 < value.size()) {
            const int high = hex_digit(value[at + 1]);
            const int low = hex_digit(value[at + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                at += 2;
                continue;
            }
        }
        out += value[at];
    }
    return out;
}

// Base64 as its bytes, white space left out; false for a character that is none of it.
bool base64_bytes(std::string_view value, std::string& out) {
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : value) {
        int digit;
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            digit = c - '0' + 52;
        else if (c == '+')
            digit = 62;
        else if (c == '/')
            digit = 63;
        else if (c == '=' || c == ' ' || c == '\t')
            continue;
        else
            return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return true;
}

// The value as UTF-8 text, its escapes still in it.
std::string text_of(const RawValue& raw, const Card& card, const ReadingChoices& choices, const InputLines& lines) {
    std::string bytes;
    if (raw.encoding == Encoding::quoted_printable)
        bytes = quoted_printable_bytes(raw.value);
    else if (raw.encoding == Encoding::base64) {
        if (!base64_bytes(raw.value, bytes)) lines.fail(message(Message::input_bad_base64), raw.line);
    } else
        bytes = raw.value;
    TextCharset charset = card.version_2_1 && choices.charset ? *choices.charset : TextCharset::utf8;
    if (!raw.charset.empty()) {
        const std::optional<TextCharset> named = platform::charset_named(raw.charset);
        if (!named) lines.fail(message(Message::input_unknown_charset, {raw.charset}), raw.line);
        charset = *named;
    }
    std::string text;
    append_text_of(text, bytes, charset, lines, raw.line);
    return text;
}

// A text value without its escapes; in a list (`list_separator` true), an unescaped comma
// parts its items, which a blank then parts.
std::string unescaped(std::string_view text, bool list_separator) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            const char next = text[++at];
            if (next == 'n' || next == 'N')
                out += '\n';
            else if (next == '\\' || next == ',' || next == ';' || next == ':')
                out += next;
            else {
                out += c;
                out += next;
            }
        } else {
            out += c == ',' && list_separator ? ' ' : c;
        }
    }
    return out;
}

// N's parts: family name; given name; additional names; prefixes; suffixes. The name is the
// given name, the additional names and the family name, in that order.
std::string name_of_parts(std::string_view text, bool version_2_1) {
    std::string parts[3];
    std::size_t part = 0, from = 0;
    for (std::size_t at = 0; at <= text.size() && part < 3; ++at) {
        if (at < text.size() && text[at] == '\\') {
            ++at;
            continue;
        }
        if (at == text.size() || text[at] == ';') {
            parts[part++] = std::string(without_outer_space(unescaped(text.substr(from, at - from), !version_2_1)));
            from = at + 1;
        }
    }
    std::string name;
    for (const std::string* given : {&parts[1], &parts[2], &parts[0]}) {
        if (given->empty()) continue;
        if (!name.empty()) name += ' ';
        name += *given;
    }
    return name;
}

ReadBirthday birthday_of(const RawValue& raw, const Card& card, const ReadingChoices& choices,
                         const InputLines& lines) {
    if (!raw.present) return {};
    const std::string text = unescaped(text_of(raw, card, choices, lines), false);
    ReadBirthday birthday = raw.text ? read_text_date(text) : read_vcard_date(text);
    if (birthday.kind == ReadBirthday::Kind::unreadable && !raw.text) birthday = read_text_date(text);
    if (birthday.kind == ReadBirthday::Kind::date && !raw.omit_year.empty() &&
        raw.omit_year == std::to_string(birthday.year))
        birthday = {ReadBirthday::Kind::no_year, 0, birthday.month, birthday.day};
    return birthday;
}

ReadContact contact_of(const Card& card, const ReadingChoices& choices, const InputLines& lines) {
    ReadContact contact;
    contact.line = card.line;
    if (card.formatted_name.present)
        contact.name = without_outer_space(unescaped(text_of(card.formatted_name, card, choices, lines), false));
    if (contact.name.empty() && card.name.present)
        contact.name = name_of_parts(text_of(card.name, card, choices, lines), card.version_2_1);
    contact.birthday = birthday_of(card.birthday, card, choices, lines);
    return contact;
}

}  // namespace

void read_vcards(InputLines& lines, const ReadingChoices& choices, const TakeContact& take) {
    std::string line;
    std::uint64_t number = 0;
    int depth = 0;  // of cards within cards; 1 in a card
    Card card;
    while (next_logical_line(lines, line, number)) {
        const std::size_t colon = colon_of(line);
        const std::string_view head = std::string_view(line).substr(0, colon);
        const std::string_view value =
            colon == std::string::npos ? std::string_view() : std::string_view(line).substr(colon + 1);
        const std::string_view name = property_name(head);
        const bool begins =
            equal_ignoring_ascii_case(name, "BEGIN") && equal_ignoring_ascii_case(without_outer_space(value), "VCARD");
        const bool ends =
            equal_ignoring_ascii_case(name, "END") && equal_ignoring_ascii_case(without_outer_space(value), "VCARD");
        if (depth == 0) {
            if (without_outer_space(line).empty()) continue;
            if (!begins) lines.fail(message(Message::input_outside_card), number);
            card = Card{};
            card.line = number;
            depth = 1;
            continue;
        }
        if (begins) {
            ++depth;
            continue;
        }
        if (ends) {
            if (--depth == 0) take(contact_of(card, choices, lines));
            continue;
        }
        if (depth > 1 || without_outer_space(line).empty()) continue;
        if (++card.properties > kMostProperties)
            lines.fail(message(Message::input_too_many_properties, {std::to_string(kMostProperties)}), card.line);
        if (equal_ignoring_ascii_case(name, "VERSION"))
            card.version_2_1 = without_outer_space(value) == "2.1";
        else if (equal_ignoring_ascii_case(name, "FN"))
            keep_value(card.formatted_name, head, value, number);
        else if (equal_ignoring_ascii_case(name, "N"))
            keep_value(card.name, head, value, number);
        else if (equal_ignoring_ascii_case(name, "BDAY"))
            keep_value(card.birthday, head, value, number);
    }
    if (depth > 0) lines.fail(message(Message::input_card_unterminated), card.line);
}

void read_contacts(InputLines& lines, const ReadingChoices& choices, const TakeContact& take) {
    std::string_view first;
    while (lines.next(first)) {
        if (without_outer_space(first).empty()) continue;
        lines.put_back();
        break;
    }
    const std::string_view start = without_outer_space(first);
    if (start.size() >= 11 && equal_ignoring_ascii_case(start.substr(0, 11), "BEGIN:VCARD"))
        read_vcards(lines, choices, take);
    else
        read_csv(lines, choices, take);
}

void append_text_of(std::string& out, std::string_view bytes, TextCharset charset, const InputLines& lines,
                    std::uint64_t line) {
    if (!platform::append_utf8_of_text(out, charset, bytes))
        lines.fail(message(Message::input_invalid_text, {platform::name_of_charset(charset)}), line);
}

}  // namespace kalendici::companion
