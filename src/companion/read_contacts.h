// The contacts of an address book's file, as an import takes them: a name and a birthday each,
// from vCard (vcard_reader.cpp) or from CSV (csv_reader.cpp). The readers check the text and
// its form and nothing else: what a name or a date may be in the table is the import's to say.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "companion/input_lines.h"
#include "companion/read_birthdays.h"
#include "platform/base/text_charsets.h"

namespace kalendici::companion {

struct ReadContact {
    std::uint64_t line = 0;  // where its card or row begins
    std::string name;        // UTF-8, as the file writes it; empty when it gives none
    ReadBirthday birthday;
};

using TakeContact = std::function<void(const ReadContact&)>;

struct ReadingChoices {
    // The set of a CSV file without a byte-order mark, and of a vCard 2.1 value without
    // CHARSET=; none: UTF-8 for vCard, for CSV UTF-8 where its text is UTF-8, else windows-1250.
    std::optional<platform::TextCharset> charset;
};

// A card or a row at most holds this many properties or fields.
inline constexpr std::size_t kMostProperties = 2000;

// vCard 2.1, 3.0 and 4.0, one or many cards. Throws InputError for text that is no vCard, a
// card without its end, invalid text in a value that is read.
void read_vcards(InputLines& lines, const ReadingChoices& choices, const TakeContact& take);
// CSV of Google Contacts, Outlook and Thunderbird (told apart by their header rows), or rows
// "name;dd.mm.yyyy". Throws InputError for a header that is none of them, a quote left open,
// invalid text.
void read_csv(InputLines& lines, const ReadingChoices& choices, const TakeContact& take);
// The one of the two that the input's first line calls for: a vCard begins "BEGIN:VCARD".
void read_contacts(InputLines& lines, const ReadingChoices& choices, const TakeContact& take);

// The text of a value in `charset` as UTF-8 at the end of `out`; InputError at `line` when it is
// not valid text in that set.
void append_text_of(std::string& out, std::string_view bytes, platform::TextCharset charset, const InputLines& lines,
                    std::uint64_t line);

}  // namespace kalendici::companion
