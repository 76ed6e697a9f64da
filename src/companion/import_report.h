// What an import did with each contact it read, file by file, and the report of it: how many
// were added, had their date changed or were skipped for each reason, the skipped ones (and,
// in a trial run, every one) with their line and name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalendici::companion {

enum class ImportOutcome {
    added,
    redated,
    same_date,
    name_in_table,
    name_earlier,
    no_name,
    name_unstorable,
    name_too_long,
    no_year,
    birthday_unreadable,
    date_not_existing,
    date_in_future,
    no_birthday,
};
inline constexpr std::size_t kImportOutcomes = static_cast<std::size_t>(ImportOutcome::no_birthday) + 1;

class ImportReport {
public:
    // A trial run (--dry-run) lists every contact; a real one the skipped and the redated.
    explicit ImportReport(bool trial) : trial_(trial) {}

    // The next input file (its name as it is shown) or folder without cards.
    void begin_file(std::string shown_name);
    void note(std::string line) { notes_.push_back(std::move(line)); }
    // Whether the report lists the contacts of an outcome one by one.
    bool lists(ImportOutcome outcome) const;
    // What happened to the contact at `line`: its name as shown, and a detail for the
    // outcome (a date, the character that cannot be stored), possibly empty.
    void record(ImportOutcome outcome, std::uint64_t line, const std::string& shown_name, const std::string& detail);
    // The same for a contact of an outcome that is only counted.
    void tally(ImportOutcome outcome) { ++files_.back().counts[static_cast<std::size_t>(outcome)]; }

    std::uint64_t total(ImportOutcome outcome) const;
    // The whole report, UTF-8, a line end after each line.
    std::string text() const;

private:
    struct Entry {
        std::uint64_t line;
        std::string text;  // the name and its detail
    };
    struct File {
        std::string name;
        std::array<std::uint64_t, kImportOutcomes> counts{};
        std::array<std::vector<Entry>, kImportOutcomes> entries;
    };

    bool trial_;
    std::vector<File> files_;
    std::vector<std::string> notes_;
};

}  // namespace kalendici::companion
