// The vCard and CSV readers on any bytes, read in pieces of a size the input chooses: each
// input is read whole or refused with an InputError; every name read is UTF-8, every date has
// a year from 1 to 9999 and a month and day of at most four digits, and a name the table would
// store is at most 36 printable 7-bit characters.
// fuzz-sources: src/companion/input_lines.cpp src/companion/vcard_reader.cpp src/companion/csv_reader.cpp src/companion/read_birthdays.cpp src/companion/imported_names.cpp src/platform/base/text_charsets.cpp src/platform/base/utf8.cpp src/platform/base/messages.cpp src/platform/base/base_letters.cpp src/platform/base/program_letters.cpp src/platform/base/cp437.cpp src/toolkit/croatian_text.cpp
// fuzz-seed-command: cp tests/companion/address_books/*.vcf tests/companion/address_books/*.csv {corpus}
// fuzz-options: -max_len=8192
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "companion/imported_names.h"
#include "companion/input_lines.h"
#include "companion/read_contacts.h"
#include "platform/base/utf8.h"

namespace companion = kalendici::companion;
namespace platform = kalendici::platform;

namespace {

bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const platform::Utf8Step step = platform::utf8_step(text, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

void check(const companion::ReadContact& contact) {
    if (!is_utf8(contact.name)) std::abort();
    const companion::ReadBirthday& birthday = contact.birthday;
    if (birthday.kind == companion::ReadBirthday::Kind::date &&
        (birthday.year < 1 || birthday.year > 9999 || birthday.month < 0 || birthday.month > 9999 || birthday.day < 0 ||
         birthday.day > 9999))
        std::abort();
    const companion::StoredName stored = companion::stored_name_of(contact.name);
    if (stored.problem != companion::StoredName::Problem::none) return;
    if (stored.name.empty() || stored.name.size() > 36) std::abort();
    for (const char c : stored.name)
        if (c < 0x20 || c > 0x7E) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t piece = size % 13 + 1;
    std::size_t at = 0;
    companion::InputLines lines(
        [&](char* into, std::size_t most) {
            const std::size_t taken = std::min({most, piece, bytes.size() - at});
            std::copy_n(bytes.data() + at, taken, into);
            at += taken;
            return taken;
        },
        "fuzz");
    companion::ReadingChoices choices;
    if (size % 2 == 1) choices.charset = platform::TextCharset::windows_1250;
    try {
        companion::read_contacts(lines, choices, check);
    } catch (const companion::InputError&) {
    }
    return 0;
}
