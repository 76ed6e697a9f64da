// CSV as address books export it: fields parted by commas (semicolons and tabs where the first
// line has more of those), a field in double quotes holding the separator, doubled quotes and
// line ends. Google Contacts, Outlook and Thunderbird are told apart by their header rows; a
// file of two fields a row, "name;dd.mm.yyyy", may have a header row of words or none.
#include <array>
#include <string>
#include <vector>

#include "companion/read_contacts.h"
#include "platform/base/ascii_case.h"
#include "platform/base/messages.h"

namespace kalendici::companion {

namespace {

using platform::Message;
using platform::message;
using platform::TextCharset;

struct Record {
    std::uint64_t line = 0;
    std::vector<std::string> fields;  // as the file writes them
};

std::size_t record_size(const Record& record) {
    std::size_t size = 0;
    for (const std::string& field : record.fields) size += field.size() + 1;
    return size;
}

// The next record, over as many lines as its quoted fields take; false at the end.
bool next_record(InputLines& lines, char separator, Record& record) {
    std::string_view line;
    if (!lines.next(line)) return false;
    record.line = lines.line_number();
    record.fields.assign(1, std::string());
    bool quoted = false;      // within a field's quotes
    bool was_quoted = false;  // the field began with a quote
    for (;;) {
        for (std::size_t at = 0; at < line.size(); ++at) {
            const char c = line[at];
            std::string& field = record.fields.back();
            if (quoted) {
                if (c != '"')
                    field += c;
                else if (at + 1 < line.size() && line[at + 1] == '"')
                    field += line[++at];
                else
                    quoted = false;
            } else if (c == separator) {
                if (record.fields.size() == kMostProperties)
                    lines.fail(message(Message::input_too_many_fields, {std::to_string(kMostProperties)}), record.line);
                record.fields.emplace_back();
                was_quoted = false;
            } else if (c == '"' && field.empty() && !was_quoted) {
                quoted = was_quoted = true;
            } else {
                field += c;
            }
        }
        if (!quoted) return true;
        if (record_size(record) > InputLines::kLongestLine)
            lines.fail(message(Message::input_line_too_long, {platform::byte_count(InputLines::kLongestLine)}),
                       record.line);
        if (!lines.next(line)) lines.fail(message(Message::input_quote_unterminated), record.line);
        record.fields.back() += '\n';
    }
}

// The separator the first line uses most: semicolons, commas or tabs; semicolons where as many
// commas stand beside them ("Perić, Maja;17.05.1980"), and when there is none.
char separator_of(std::string_view line) {
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> kSeparators = {';', ',', '\t'};
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t k = 0; k < kSeparators.size(); ++k)
            if (c == kSeparators[k]) ++counts[k];
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < kSeparators.size(); ++k)
        if (counts[k] > counts[best]) best = k;
    return kSeparators[best];
}

std::string header_key(std::string_view name) {
    std::string key;
    for (const char c : without_outer_space(name)) key += platform::ascii_lower(c);
    return key;
}

// Where a format keeps the name and the birthday; -1 for a column it has not.
struct Columns {
    int whole_name = -1;                   // the name whole: Google's Name, Thunderbird's Display Name
    std::array<int, 3> parts{-1, -1, -1};  // the name's parts, first name first
    int birthday = -1;                     // a date as text
    int year = -1, month = -1, day = -1;   // Thunderbird's three columns
    bool plain = false;                    // name;dd.mm.yyyy
};

int column_named(const std::vector<std::string>& keys, std::string_view wanted) {
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == wanted) return static_cast<int>(k);
    return -1;
}

// The columns the header row names, by the names that Google Contacts (the old export and the
// new), Outlook and Thunderbird give them; none when the row is no such header.
std::optional<Columns> columns_of_header(const Record& header) {
    std::vector<std::string> keys;
    for (const std::string& field : header.fields) keys.push_back(header_key(field));
    Columns columns;
    const auto named = [&keys](std::string_view wanted) { return column_named(keys, wanted); };
    columns.year = named("birth year");
    columns.month = named("birth month");
    columns.day = named("birth day");
    columns.birthday = named("birthday");
    if (columns.year >= 0 && columns.month >= 0 && columns.day >= 0) {
        // Thunderbird
        columns.birthday = -1;
        columns.whole_name = named("display name");
        columns.parts = {named("first name"), -1, named("last name")};
    } else if (columns.birthday >= 0 && named("given name") >= 0) {
        // Google Contacts, the older export
        columns.whole_name = named("name");
        columns.parts = {named("given name"), named("additional name"), named("family name")};
    } else if (columns.birthday >= 0 && (named("first name") >= 0 || named("last name") >= 0)) {
        // Google Contacts since 2023, and Outlook: the same columns for what is read here
        columns.parts = {named("first name"), named("middle name"), named("last name")};
    } else {
        return std::nullopt;
    }
    return columns;
}

bool has_digit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

bool all_ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

class CsvReader {
public:
    CsvReader(InputLines& lines, const ReadingChoices& choices) : lines_(lines) {
        if (lines.marked_charset())
            charset_ = lines.marked_charset();
        else
            charset_ = choices.charset;
    }

    void read(const TakeContact& take) {
        std::string_view first;
        if (!lines_.next(first)) return;
        const char separator = separator_of(first);
        lines_.put_back();
        Record record;
        if (!next_record(lines_, separator, record)) return;
        std::optional<Columns> columns = columns_of_header(record);
        bool header = columns.has_value();
        if (!columns) {
            if (record.fields.size() != 2) lines_.fail(message(Message::input_csv_unknown), record.line);
            columns = Columns{};
            columns->plain = true;
            columns->whole_name = 0;
            columns->birthday = 1;
            header = !has_digit(record.fields[1]);
        }
        if (!header) take_row(record, *columns, take);
        while (next_record(lines_, separator, record)) take_row(record, *columns, take);
    }

private:
    // A field in UTF-8; empty for a column the row or the format has not.
    std::string text_of(const Record& record, int column) {
        if (column < 0 || static_cast<std::size_t>(column) >= record.fields.size()) return {};
        const std::string& bytes = record.fields[static_cast<std::size_t>(column)];
        if (!charset_ && !all_ascii(bytes)) {
            // The first letter beyond ASCII decides: text that is valid UTF-8 is UTF-8, any
            // other text the set of Windows in Central Europe.
            std::string scratch;
            charset_ = platform::append_utf8_of_text(scratch, TextCharset::utf8, bytes) ? TextCharset::utf8
                                                                                        : TextCharset::windows_1250;
        }
        std::string text;
        append_text_of(text, bytes, charset_.value_or(TextCharset::utf8), lines_, record.line);
        return std::string(without_outer_space(text));
    }

    ReadBirthday three_columns(const Record& record, const Columns& columns) {
        const std::string year = text_of(record, columns.year);
        const std::string month = text_of(record, columns.month);
        const std::string day = text_of(record, columns.day);
        if (month.empty() && day.empty() && year.empty()) return {};
        const auto number = [](const std::string& text) {
            return !text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos
                       ? std::stoi(text)
                       : -1;
        };
        const int y = year.empty() ? 0 : number(year), m = number(month), d = number(day);
        if (y < 0 || m < 0 || d < 0) return {ReadBirthday::Kind::unreadable};
        if (y == 0) return {ReadBirthday::Kind::no_year, 0, m, d};
        return {ReadBirthday::Kind::date, y, m, d};
    }

    void take_row(const Record& record, const Columns& columns, const TakeContact& take) {
        bool blank = true;
        for (const std::string& field : record.fields)
            if (field.find_first_not_of(" \t") != std::string::npos) blank = false;
        if (blank) return;
        ReadContact contact;
        contact.line = record.line;
        contact.name = text_of(record, columns.whole_name);
        if (contact.name.empty()) {
            for (const int part : columns.parts) {
                const std::string text = text_of(record, part);
                if (text.empty()) continue;
                if (!contact.name.empty()) contact.name += ' ';
                contact.name += text;
            }
        }
        contact.birthday =
            columns.birthday >= 0 ? read_text_date(text_of(record, columns.birthday)) : three_columns(record, columns);
        take(contact);
    }

    InputLines& lines_;
    std::optional<TextCharset> charset_;
};

}  // namespace

void read_csv(InputLines& lines, const ReadingChoices& choices, const TakeContact& take) {
    CsvReader(lines, choices).read(take);
}

}  // namespace kalendici::companion
