/*
 * Counts contacts by input file and outcome, and turns the counts into the text shown at the end
 * of an import. The numeric value of an outcome is the index into the counts, the entries and the
 * table of words, so these must keep the order of the enumeration. A file has to be begun before a
 * contact is recorded or tallied, because both go to the file begun last. The trial flag decides
 * which contacts are listed by name and which wording is used.
 */
#include "companion/import_report.h"

#include "platform/base/messages.h"

namespace kalendici::companion {

namespace {

using platform::Message;
using platform::message;

// Each outcome's words, in the order of the enumeration: in a real run, in a trial run.
constexpr std::array<std::array<Message, 2>, kImportOutcomes> kWords = {{
    {Message::import_added, Message::import_would_add},
    {Message::import_redated, Message::import_would_redate},
    {Message::import_same_date, Message::import_same_date},
    {Message::import_name_in_table, Message::import_name_in_table},
    {Message::import_name_earlier, Message::import_name_earlier},
    {Message::import_no_name, Message::import_no_name},
    {Message::import_name_unstorable, Message::import_name_unstorable},
    {Message::import_name_too_long, Message::import_name_too_long},
    {Message::import_no_year, Message::import_no_year},
    {Message::import_birthday_unreadable, Message::import_birthday_unreadable},
    {Message::import_date_not_existing, Message::import_date_not_existing},
    {Message::import_date_in_future, Message::import_date_in_future},
    {Message::import_no_birthday, Message::import_no_birthday},
}};

// A contact without a birthday or with an unchanged date is not a skip: it gets its own line under
// its file but stays out of the skipped total.
bool is_skip(std::size_t outcome) {
    const auto kind = static_cast<ImportOutcome>(outcome);
    return kind != ImportOutcome::added && kind != ImportOutcome::redated && kind != ImportOutcome::same_date &&
           kind != ImportOutcome::no_birthday;
}

}  // namespace

void ImportReport::begin_file(std::string shown_name) { files_.push_back({std::move(shown_name), {}, {}}); }

bool ImportReport::lists(ImportOutcome outcome) const {
    if (trial_) return true;
    // In a real run this leaves added, same_date and no_birthday as outcomes that are only
    // counted.
    return is_skip(static_cast<std::size_t>(outcome)) || outcome == ImportOutcome::redated;
}

void ImportReport::record(ImportOutcome outcome, std::uint64_t line, const std::string& shown_name,
                          const std::string& detail) {
    File& file = files_.back();
    const auto at = static_cast<std::size_t>(outcome);
    // Counts the contact whether or not it is listed, so a caller uses either this or tally for a
    // contact; both together would count it twice.
    ++file.counts[at];
    // An entry reads "Ana Horvat (17.05.1980)", or just the name when the detail is empty.
    // Outcomes that are not listed store no text.
    if (lists(outcome))
        file.entries[at].push_back({line, detail.empty() ? shown_name : shown_name + " (" + detail + ")"});
}

std::uint64_t ImportReport::total(ImportOutcome outcome) const {
    std::uint64_t total = 0;
    for (const File& file : files_) total += file.counts[static_cast<std::size_t>(outcome)];
    return total;
}

std::string ImportReport::text() const {
    std::string text;
    for (const std::string& note : notes_) text += note + "\n";
    std::uint64_t skipped = 0;
    for (const File& file : files_) {
        text += file.name + "\n";
        for (std::size_t outcome = 0; outcome < kImportOutcomes; ++outcome) {
            // Outcomes that did not occur are left out, except the first, `added`: each file shows
            // at least that line, even with 0.
            if (outcome != 0 && file.counts[outcome] == 0) continue;
            if (is_skip(outcome)) skipped += file.counts[outcome];
            text += message(Message::import_count,
                            {message(kWords[outcome][trial_ ? 1 : 0]), std::to_string(file.counts[outcome])});
            text += '\n';
            for (const Entry& entry : file.entries[outcome])
                text += message(Message::import_entry, {std::to_string(entry.line), entry.text}) + "\n";
        }
    }
    // The totals cover all files. With no files at all the text is still complete: the notes, then
    // a total of zeros.
    text += message(trial_ ? Message::import_total_dry_run : Message::import_total,
                    {std::to_string(total(ImportOutcome::added)), std::to_string(total(ImportOutcome::redated)),
                     std::to_string(skipped)});
    return text + "\n";
}

}  // namespace kalendici::companion
