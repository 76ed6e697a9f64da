// kalendici import [--dry-run] [--update] [--charset SET] FILE|DIRECTORY...: the birthdays of an
// address book into the table, all of them in one change or none. A directory gives every
// .vcf file below it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "birthdays/birthday_table.h"
#include "companion/command.h"
#include "companion/command_line.h"
#include "companion/import_report.h"
#include "companion/imported_names.h"
#include "companion/input_lines.h"
#include "companion/output.h"
#include "companion/read_contacts.h"
#include "companion/table_names.h"
#include "platform/base/ascii_case.h"
#include "platform/base/input_file.h"
#include "platform/base/julian_day.h"
#include "platform/base/local_clock.h"
#include "platform/base/messages.h"
#include "platform/base/program_letters.h"
#include "platform/base/progress_line.h"
#include "platform/base/text_charsets.h"
#include "toolkit/croatian_text.h"

namespace kalendici::companion {

namespace {

namespace fs = std::filesystem;
using birthdays::BirthdayChanges;
using birthdays::BirthdayTable;
using platform::Message;
using platform::message;

// Only charset takes a value; the other two are switches.
constexpr OptionSpec kOptions[] = {{"dry-run", false}, {"update", false}, {"charset", true}};

constexpr std::string_view kHelp =
    "Uporaba: kalendici import [--dry-run] [--update] [--charset SKUP] DATOTEKA|DIREKTORIJ...\n"
    "\n"
    "Rođendani iz imenika u tablicu: kartice vCard 2.1, 3.0 i 4.0 (Evolution, Thunderbird,\n"
    "Android, iOS, Google Contacts) i CSV Google Contacts, Outlooka i Thunderbirda ili redci\n"
    "\"ime;dd.mm.gggg\". Iz direktorija se čitaju sve datoteke .vcf, i u poddirektorijima (tako i\n"
    "mapa koju vdirsyncer puni s poslužitelja CardDAV).\n"
    "\n"
    "Imena se spremaju kao u dodavanju (kalendic /U): prva, druga i zadnja riječ velikim\n"
    "slovom, slova koja tablica nema kao osnovna slova (é kao e, ß kao ss). Preskače se, uz\n"
    "redak i razlog u izvještaju: ime koje je već u tablici ili ranije u uvozu, ime dulje od 36\n"
    "znakova ili sa znakom koji tablica ne može spremiti, rođendan bez godine, datum koji ne\n"
    "postoji ili je u budućnosti. Sve osobe ulaze u tablicu jednom promjenom ili nijedna; ako\n"
    "tablice nema, uvoz je stvara.\n"
    "\n"
    "Opcije:\n"
    "  --dry-run        ništa ne mijenja: ispisuje što bi se dodalo i svaki preskok\n"
    "  --update         osobi koja je već u tablici daje datum rođenja iz uvoza\n"
    "  --charset SKUP   skup znakova CSV-a bez oznake BOM (inače UTF-8 ako je tekst ispravan\n"
    "                   UTF-8, a windows-1250 ako nije) i vrijednosti vCard 2.1 bez CHARSET=:\n"
    "                   UTF-8, windows-1250, ISO-8859-2, CP852, windows-1252, ISO-8859-1,\n"
    "                   ISO-8859-15, US-ASCII\n"
    "\n"
    "Izlazni status: 0 uspjeh (i kad je nešto preskočeno); 1 kad se tablica ne može koristiti\n"
    "ili ulaz pročitati; 2 neispravan naredbeni redak.\n";

// After this long an import shows how far it has come, at most this often.
constexpr auto kProgressAfter = std::chrono::milliseconds(500);
constexpr auto kProgressEvery = std::chrono::milliseconds(100);
// A file name is shown whole up to this many characters.
constexpr std::size_t kLongestShownPath = 4096;

struct ImportChoice {
    // Opens the table for reading only and skips the change at the end; the reading and the checks
    // are the same as in a real run.
    bool trial = false;
    bool update = false;
    ReadingChoices reading;
};

ImportChoice read_choice(const Invocation& invocation) {
    if (invocation.operands.empty()) throw UsageError(message(Message::usage_missing_input, {"kalendici import"}));
    ImportChoice choice;
    choice.trial = invocation.has("dry-run");
    choice.update = invocation.has("update");
    // An unknown character set is refused before any file is opened, and the message lists the
    // names that can be given. Without the option, the charset stays as ReadingChoices sets it.
    if (const std::optional<std::string> named = invocation.value_of("charset")) {
        choice.reading.charset = platform::charset_named(*named);
        if (!choice.reading.charset)
            throw UsageError(message(Message::usage_unknown_charset, {"--charset", *named, platform::charset_names()}));
    }
    return choice;
}

// One file to read. Its size serves only the progress line.
struct Input {
    fs::path file;
    std::optional<std::uint64_t> size;  // none for what has no size (a pipe)
};

// "ANA.VCF" counts as well as "ana.vcf". A file called just ".vcf" does not: std::filesystem takes
// a leading dot as part of the name, so its extension is empty.
bool is_card_file(const fs::path& file) {
    return platform::equal_ignoring_ascii_case(file.extension().string(), ".vcf");
}

// The files the operands name: a file as it is, a directory as every .vcf file below it, in
// the order of their names. A directory without one is noted in the report.
std::vector<Input> inputs_of(const std::vector<std::string>& operands, ImportReport& report) {
    std::vector<Input> inputs;
    for (const std::string& operand : operands) {
        std::error_code error;
        // Whatever is not a directory goes on as a file, with no look at its extension; even a
        // path that does not exist is passed on, for read_all to open.
        if (!fs::is_directory(operand, error)) {
            inputs.push_back({operand, std::nullopt});
            continue;
        }
        std::vector<fs::path> cards;
        fs::recursive_directory_iterator walk(operand, error), end;
        for (; !error && walk != end; walk.increment(error))
            if (is_card_file(walk->path()) && walk->is_regular_file(error)) cards.push_back(walk->path());
        // An error of the walk ends the loop above and stops the whole import here, so a folder
        // read only in part is not taken for a complete one. The table has not been opened yet at
        // this point.
        if (error) throw platform::InputFileError(message(Message::input_not_read, {operand, error.message()}));
        if (cards.empty())
            report.note(message(Message::input_folder_without_cards, {shown_text(operand, kLongestShownPath)}));
        // A directory is walked in no particular order. Sorting makes the result repeatable, which
        // matters because the first of two contacts with the same name is the one that counts.
        std::sort(cards.begin(), cards.end());
        for (fs::path& card : cards) inputs.push_back({std::move(card), std::nullopt});
    }
    // Only regular files are asked for a size. A pipe keeps none, and read_all then gives up the
    // percentage for the whole import.
    for (Input& input : inputs) {
        std::error_code error;
        if (fs::is_regular_file(input.file, error)) input.size = fs::file_size(input.file, error);
    }
    return inputs;
}

// "17.05.1980"
std::string date_text(int year, int month, int day) {  // year 0: none
    // Day and month are padded to two digits and each ends in a dot, so 17, 5, 1980 gives
    // "17.05.1980" and the same day with year 0 gives "17.05.".
    std::string text;
    for (const int number : {day, month}) {
        if (number < 10) text += '0';
        text += std::to_string(number) + ".";
    }
    return text + (year > 0 ? std::to_string(year) : std::string());
}

std::string megabytes(std::uint64_t bytes) {
    // Rounds to the nearest tenth of a million bytes in whole numbers: 1 234 567 bytes plus 50
    // 000, divided by 100 000, is 12 tenths, shown as "1,2 MB". The comma is the Croatian decimal
    // sign.
    const std::uint64_t tenths = (bytes + 50'000) / 100'000;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " MB";
}

// Reads the inputs one after another and decides the fate of each contact in `take`, which gives
// it one outcome in the report. Additions and new dates are only gathered in the changes;
// run_import applies them after all inputs are read, so an input that fails halfway leaves the
// table as it was. The choice, report, table and changes are held by reference and must outlive
// the object.
class Import {
public:
    Import(const ImportChoice& choice, ImportReport& report, std::optional<BirthdayTable>& table,
           BirthdayChanges& changes)
        : choice_(choice), report_(report), table_(table), changes_(changes), today_([] {
              const platform::LocalTime now = platform::current_local_time();
              return platform::julian_day(now.year, now.month, now.day);
          }()) {
        // Without a table there are no stored names to compare with; `take` then checks only
        // against the names of this import.
        if (table_) names_.emplace(*table_);
    }

    void read_all(const std::vector<Input>& inputs) {
        // The percentage needs the size of every input. One input without a size clears the total,
        // and the sum stops there.
        for (const Input& input : inputs) {
            if (input.size)
                *total_bytes_ += *input.size;
            else
                total_bytes_.reset();
            if (!total_bytes_) break;
        }
        started_ = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at < inputs.size(); ++at) {
            const std::string shown = shown_text(inputs[at].file.string(), kLongestShownPath);
            // The report puts each contact under the file begun last, so this comes before the
            // first contact is read. The name is also stored at index `at`, where `take` finds it
            // when a later contact repeats a name from this file.
            report_.begin_file(shown);
            file_names_.push_back(shown);
            platform::InputFile file(inputs[at].file);
            InputLines lines([&file](char* into, std::size_t most) { return file.read(into, most); },
                             inputs[at].file.string());
            read_contacts(lines, choice_.reading, [&](const ReadContact& contact) {
                take(contact, at);
                // The clock is looked at once in 256 contacts, to keep the cost per contact small.
                // The count runs on across files, so many small files show progress too.
                if (++since_progress_ % 256 == 0) show_progress(lines.bytes_read());
            });
            // Added only after the file is finished: while it is being read, show_progress adds
            // its bytes to this sum itself, and they would count twice.
            done_bytes_ += lines.bytes_read();
        }
    }

private:
    void show_progress(std::uint64_t bytes_of_file) {
        if (!progress_.shown()) return;
        const auto now = std::chrono::steady_clock::now();
        // Short imports show nothing, since the first half second passes in silence; after that
        // the line changes at most ten times a second.
        if (now - started_ < kProgressAfter || now - last_progress_ < kProgressEvery) return;
        last_progress_ = now;
        const std::uint64_t done = done_bytes_ + bytes_of_file;
        // An unknown total allows no percentage, and a total of 0 would mean a division by zero
        // below. Both show only the amount read so far.
        if (!total_bytes_ || *total_bytes_ == 0)
            return progress_.show(message(Message::import_progress_unsized, {megabytes(done)}));
        // A file can grow after its size was taken, so the amount read is capped at the total and
        // the percentage stays at 100 or below. With 2 500 000 of 10 000 000 bytes read, the line
        // gets 25, "2,5 MB" and "10,0 MB".
        const std::uint64_t total = *total_bytes_;
        progress_.show(message(Message::import_progress, {std::to_string(std::min(done, total) * 100 / total),
                                                          megabytes(std::min(done, total)), megabytes(total)}));
    }

    // The checks run in a fixed order and the first that fails names the reason, so a contact with
    // neither a name nor a birthday counts as having no birthday. Later steps rely on earlier
    // ones: the date is known to exist before it becomes a day number, and the name can be stored
    // before it is looked up.
    void take(const ReadContact& contact, std::size_t file) {
        using Kind = ReadBirthday::Kind;
        const ReadBirthday& birthday = contact.birthday;
        const StoredName stored = stored_name_of(contact.name);
        // The texts of the report are made only for the contacts it lists.
        const auto record = [&](ImportOutcome outcome, auto&& detail) {
            // The detail is passed as a function and called only for a listed outcome, so a large
            // import does not build texts for contacts that are merely counted. Either tally or
            // record is called, not both, as each of them adds to the count.
            if (!report_.lists(outcome)) return report_.tally(outcome);
            // A name that can be stored is shown as the table will hold it; otherwise the
            // contact's own text is shown, or a fixed wording when it has none.
            const std::string shown = stored.problem == StoredName::Problem::none
                                          ? platform::utf8_of_program_text(stored.name)
                                      : contact.name.empty() ? message(Message::import_nameless)
                                                             : shown_text(contact.name);
            report_.record(outcome, contact.line, shown, detail());
        };
        const auto nothing = [] { return std::string(); };
        const auto date = [&birthday] { return date_text(birthday.year, birthday.month, birthday.day); };
        if (birthday.kind == Kind::none) return record(ImportOutcome::no_birthday, nothing);
        switch (stored.problem) {
            case StoredName::Problem::none: break;
            case StoredName::Problem::empty: return record(ImportOutcome::no_name, nothing);
            case StoredName::Problem::too_long: return record(ImportOutcome::name_too_long, nothing);
            case StoredName::Problem::unstorable:
                return record(ImportOutcome::name_unstorable, [&stored] {
                    // At least four hexadecimal digits, so the euro sign reads "U+20AC". Even the
                    // eight digits of a full 32-bit value fit the buffer.
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(stored.character));
                    return message(Message::import_character, {code});
                });
        }
        if (birthday.kind == Kind::no_year) return record(ImportOutcome::no_year, date);
        if (birthday.kind == Kind::unreadable) return record(ImportOutcome::birthday_unreadable, nothing);
        // The order of the conditions matters: days_in_month is asked only once year and month are
        // known to be in range. 29.02.2023 ends here, 29.02.2024 passes.
        if (birthday.year < 1 || birthday.year > 9999 || birthday.month < 1 || birthday.month > 12 ||
            birthday.day < 1 || birthday.day > platform::days_in_month(birthday.year, birthday.month))
            return record(ImportOutcome::date_not_existing, date);
        // As day numbers, two dates compare as plain integers. A birthday dated today is accepted,
        // one dated tomorrow is not.
        const std::int32_t birth_date = platform::julian_day(birthday.year, birthday.month, birthday.day);
        if (birth_date > today_) return record(ImportOutcome::date_in_future, date);

        // The same key serves the search among the names of this import and in the table, so both
        // agree on which names are equal.
        const std::string key = toolkit::CROUPPER(stored.name);
        // Only contacts that passed every check above are remembered, so one with an impossible
        // date does not block a later, correct one of the same name. This also comes before the
        // search in the table: a second contact for a stored person is reported as a repeat, and
        // with --update the first one gives the date.
        if (const std::optional<NamesSeen::Where> earlier = seen_.add(key, {file, contact.line})) {
            return record(ImportOutcome::name_earlier, [&] {
                return message(Message::import_first_seen, {file_names_[earlier->file], std::to_string(earlier->line)});
            });
        }
        if (names_) {
            if (const std::optional<BirthdayTable::Place> place = names_->find(key)) {
                if (!choice_.update) return record(ImportOutcome::name_in_table, date);
                const std::int32_t old_date = table_->person_at(*place).birth_date;
                // An equal date adds no change, so repeating an import with --update can leave the
                // changes empty and the table untouched.
                if (old_date == birth_date) return record(ImportOutcome::same_date, date);
                changes_.give_birth_date(*place, birth_date);
                // Shows the old and the new date, as in "16.05.1980 → 17.05.1980", with "-" in
                // place of an old date of 0.
                return record(ImportOutcome::redated, [&] {
                    const platform::CivilDate old = platform::civil_date(old_date);
                    return (old_date == 0 ? std::string("-") : date_text(old.year, old.month, old.day)) + " → " +
                           date();
                });
            }
        }
        // The stored form of the name goes into the table, not the key, which is only for
        // comparing.
        changes_.add({stored.name, birth_date});
        record(ImportOutcome::added, date);
    }

    const ImportChoice& choice_;
    ImportReport& report_;
    std::optional<BirthdayTable>& table_;
    BirthdayChanges& changes_;
    std::optional<TableNames> names_;
    // Taken once, so that an import running past midnight judges all its contacts by the same day.
    const std::int32_t today_;
    NamesSeen seen_;
    std::vector<std::string> file_names_;  // as shown, in the order read
    platform::ProgressLine progress_;
    std::chrono::steady_clock::time_point started_, last_progress_;
    std::optional<std::uint64_t> total_bytes_ = 0;  // none when an input has no size
    std::uint64_t done_bytes_ = 0, since_progress_ = 0;
};

int run_import(const Invocation& invocation) {
    const ImportChoice choice = read_choice(invocation);
    ImportReport report(choice.trial);
    // Directories are searched before the table is opened, so a folder that cannot be read ends
    // the import without touching the table.
    const std::vector<Input> inputs = inputs_of(invocation.operands, report);

    // The table is locked before the inputs are read, so that what they are compared with is
    // what the change is made to.
    const fs::path table_file = invocation.table_file();
    std::error_code error;
    // The link itself is examined, not its target: a symbolic link that leads nowhere counts as
    // existing, so it goes to the opening below and not to the creation of a new table.
    const bool exists = fs::exists(fs::symlink_status(table_file, error));
    std::optional<BirthdayTable> table;
    if (exists)
        table.emplace(choice.trial ? BirthdayTable::open_file(table_file)
                                   : BirthdayTable::open_file_to_change(table_file));
    // The changes start from the open table, or from the path alone when there is no table yet.
    BirthdayChanges changes = table ? BirthdayChanges(*table) : BirthdayChanges(table_file);
    {
        // The block ends the Import, with its progress line and its references, before the changes
        // are applied and the report is written.
        Import import(choice, report, table, changes);
        import.read_all(inputs);
    }
    // An import that found nothing to add or redate leaves the table alone, and creates none where
    // none existed.
    if (!choice.trial && !changes.empty()) {
        // If create_file gives false, a table is taken to have appeared since the look above. The
        // contacts were not compared with its names, so the import ends with an error.
        if (table)
            table->apply(changes);
        else if (!BirthdayTable::create_file(table_file, changes))
            throw platform::InputFileError(message(Message::import_table_appeared, {table_file.string()}));
    }
    // Written last, so the report appears only after the change has gone through; a failure above
    // leaves by an exception and prints no report.
    write_text(report.text());
    return 0;
}

}  // namespace

// `extern` is needed because a const object at namespace scope is otherwise private to its source
// file.
extern const Command kImportCommand = {
    "import", "rođendani iz imenika (vCard, CSV) u tablicu", kHelp, kOptions, run_import,
};

}  // namespace kalendici::companion
