// kalendici export [--ics | --vcf] [--output FILE] [--years N] [--recurring] [--alarm DAYS]:
// the table's birthdays for a calendar (iCalendar) or an address book (vCard), on standard
// output or in a file replaced whole.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "birthdays/birthday_table.h"
#include "companion/address_cards.h"
#include "companion/calendar_file.h"
#include "companion/command.h"
#include "companion/command_line.h"
#include "companion/content_lines.h"
#include "companion/output.h"
#include "platform/base/file_replacement.h"
#include "platform/base/local_clock.h"
#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/base/program_letters.h"
#include "platform/base/utf8.h"
#include "toolkit/croatian_text.h"

namespace kalendici::companion {

namespace {

using platform::Message;
using platform::message;

// The flag beside each name says whether the option takes a value: output, years and alarm do, the
// rest are only present or absent.
constexpr OptionSpec kOptions[] = {
    {"ics", false}, {"vcf", false}, {"output", true}, {"years", true}, {"recurring", false}, {"alarm", true},
};

// With the default, an export made in 2025 covers 2025 to 2027: this year and the two after it.
// The default and the limit for years are also written out in kHelp, so a change here needs the
// same change there.
constexpr int kDefaultYears = 2;
constexpr int kMostYears = 100;
constexpr int kMostAlarmDays = 365;

constexpr std::string_view kHelp =
    "Uporaba: kalendici export [--ics | --vcf] [--output DATOTEKA] [--years N] [--recurring]\n"
    "                          [--alarm DANA]\n"
    "\n"
    "Rođendani iz tablice za kalendar (iCalendar, RFC 5545) ili imenik (vCard 4.0), u UTF-8.\n"
    "Osobe bez ispravnog datuma rođenja izostavljaju se; njihov broj piše na standardnoj greški.\n"
    "\n"
    "Opcije:\n"
    "  --ics               iCalendar (zadano): za svaku osobu i godinu cjelodnevni događaj\n"
    "                      \"Ana Horvat (46)\", ove godine i sljedećih N godina\n"
    "  --vcf               vCard 4.0: kartica po osobi (FN, N, BDAY)\n"
    "  --output DATOTEKA   u datoteku umjesto na standardni izlaz; nova datoteka zamjenjuje\n"
    "                      staru tek kad je cijela zapisana\n"
    "  --years N           sljedećih N godina uz ovu (zadano 2, od 0 do 100)\n"
    "  --recurring         jedan događaj po osobi koji se ponavlja svake godine od datuma\n"
    "                      rođenja (rođeni 29. veljače: 28. veljače u godinama bez 29.)\n"
    "  --alarm DANA        podsjetnik DANA dana prije rođendana u 9 sati (0: na sam dan)\n"
    "\n"
    "Ponovni uvoz iste datoteke u kalendar mijenja događaje, ne dodaje ih dvaput.\n"
    "\n"
    "Izlazni status: 0 uspjeh; 1 kad se tablica ne može koristiti ili datoteka zapisati;\n"
    "2 neispravan naredbeni redak.\n";

// What the command line asks for. An empty output means standard output. The calendar part is
// filled in for vCard as well, but run_export uses it only when it makes a calendar.
struct ExportChoice {
    bool vcard = false;
    std::optional<std::filesystem::path> output;
    CalendarChoice calendar;
};

// A whole number from 0 to `most` that an option gives.
int whole_number(const Invocation& invocation, std::string_view option, int fallback, int most) {
    const std::optional<std::string> given = invocation.value_of(option);
    if (!given) return fallback;
    // The test comes before std::stoi, which would throw on text without digits or on a number too
    // large for int; four digits cannot overflow. An empty value, "-5", "+5" and "12345" all
    // become -1 and are refused by the range check below, while "007" gives 7.
    const bool digits =
        !given->empty() && given->size() <= 4 && given->find_first_not_of("0123456789") == std::string::npos;
    const int value = digits ? std::stoi(*given) : -1;
    if (value < 0 || value > most) {
        throw UsageError(
            message(Message::usage_invalid_number, {"--" + std::string(option), "0", std::to_string(most), *given}));
    }
    return value;
}

ExportChoice read_choice(const Invocation& invocation) {
    // An export reads only the table, so an operand is refused rather than ignored: someone who
    // writes a file name without --output learns of it.
    if (!invocation.operands.empty()) {
        throw UsageError(message(Message::usage_unexpected_operand, {"kalendici export", invocation.operands.front()}));
    }
    ExportChoice choice;
    choice.vcard = invocation.has("vcf");
    if (choice.vcard && invocation.has("ics"))
        throw UsageError(message(Message::usage_options_together, {"--ics", "--vcf"}));
    // These options shape calendar events and have no meaning on a card, so together with --vcf
    // they are an error instead of being dropped silently.
    for (const std::string_view calendar_only : {"years", "recurring", "alarm"}) {
        if (choice.vcard && invocation.has(calendar_only))
            throw UsageError(message(Message::usage_option_only_with, {"--" + std::string(calendar_only), "--ics"}));
    }
    // A recurring event has no last year, so a number of years would contradict it.
    if (invocation.has("recurring") && invocation.has("years"))
        throw UsageError(message(Message::usage_options_together, {"--recurring", "--years"}));
    if (const std::optional<std::string> output = invocation.value_of("output"))
        choice.output = platform::path_of_utf8(*output);

    // The clock is read once for the year, so both ends of the range rest on the same year. With
    // --years 0 they are equal and only this year is covered.
    const int this_year = platform::current_local_time().year;
    choice.calendar.first_year = this_year;
    choice.calendar.last_year = this_year + whole_number(invocation, "years", kDefaultYears, kMostYears);
    choice.calendar.recurring = invocation.has("recurring");
    // Zero is a real choice here, a reminder on the day itself, so the absence of the option has
    // to stay distinct from it: without --alarm the field keeps its initial value.
    if (invocation.has("alarm")) choice.calendar.alarm_days = whole_number(invocation, "alarm", 0, kMostAlarmDays);
    choice.calendar.stamp = calendar_stamp_now();
    return choice;
}

// Whether the output file is the table itself, under its own name or another: the export
// would put a calendar in the place of the birthdays.
bool is_the_table(const std::filesystem::path& output, const std::filesystem::path& table) {
    // The comparison is by the file itself and not by the spelling of the path, so a symbolic or
    // hard link to the table is recognised too. The error code keeps the call from throwing when
    // the comparison fails, as it does when the output does not exist yet; the answer is then
    // false.
    std::error_code error;
    return std::filesystem::equivalent(output, table, error);
}

int run_export(const Invocation& invocation) {
    const ExportChoice choice = read_choice(invocation);
    // This has to come before the replacement of the output file is made and committed below,
    // since the table would then be lost to its own export.
    if (choice.output && is_the_table(*choice.output, invocation.table_file()))
        throw UsageError(message(Message::usage_output_is_table, {"--output", choice.output->string()}));
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_file(invocation.table_file());

    // The file is made only once the table could be read: a table that cannot be used leaves
    // the old file as it was.
    std::unique_ptr<platform::FileReplacement> file;
    if (choice.output) file = std::make_unique<platform::FileReplacement>(*choice.output);
    // The sink looks at `file` for each piece of bytes and holds it by reference, so `file` must
    // be declared before `lines` and outlive it. A null `file` sends the bytes to standard output.
    ContentLines lines([&file](std::string_view bytes) {
        if (file)
            file->write(bytes);
        else
            write_bytes(bytes);
    });
    // Filled only for iCalendar. Whether it holds a value also decides, for each person below,
    // between an event and a card.
    std::optional<CalendarFile> calendar;
    if (!choice.vcard) calendar.emplace(lines, choice.calendar);

    std::uint64_t left_out = 0;
    std::string name;
    for (table.go_first(); !table.at_end(); table.skip()) {
        const birthdays::Person person = table.current();
        // A birth date of 0 stands for a person without a usable date. Such a person is counted
        // for the message at the end and never reaches civil_date.
        if (person.birth_date == 0) {
            ++left_out;
            continue;
        }
        // The conversion appends, so the buffer is emptied for each person; otherwise every name
        // would carry the ones before it.
        name.clear();
        platform::append_utf8_of_program_text(name, toolkit::trim_blanks(person.name));
        const platform::CivilDate birth = platform::civil_date(person.birth_date);
        if (calendar)
            calendar->add_person(name, birth);
        else
            add_card(lines, name, birth);
    }
    // The order follows the path of the bytes: the calendar writes through `lines`, and `lines`
    // writes into `file`. The commit therefore comes last, and an exception anywhere before it
    // means that it is not reached.
    if (calendar) calendar->finish();
    lines.finish();
    if (file) file->commit();
    // The count goes to standard error, so that it does not mix with a calendar or cards on
    // standard output. People left out do not change the exit status.
    if (left_out > 0) platform::write_error_message(message(Message::export_left_out, {std::to_string(left_out)}));
    return 0;
}

}  // namespace

// A const object at namespace scope is visible only in its own source file by default; `extern`
// lets other files refer to this one.
extern const Command kExportCommand = {
    "export", "rođendani za kalendar (iCalendar) ili imenik (vCard)", kHelp, kOptions, run_export,
};

}  // namespace kalendici::companion
