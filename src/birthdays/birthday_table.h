// The birthday table: the file Kalendic.dbf in the current directory with the fields IME
// (character, 36) and DATUM (date, 8), its first-run creation and its birthday order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "birthdays/birthday_order.h"
#include "birthdays/person.h"
#include "platform/table/dbf_table.h"

namespace kalendici::birthdays {

inline constexpr std::string_view kTableFileName = "Kalendic.dbf";

// The file of the table in `directory`, its name matched without regard to case; the name
// Kalendic.dbf there when no such file exists.
std::filesystem::path table_file(const std::filesystem::path& directory = ".");

// First run: when the table file is missing, creates it with its one seed record
// ("Ivan Primjeric", 31 May 1969) in place at once. An existing file is not looked at, and
// another run that creates it first is no fault.
void ensure_table(const std::filesystem::path& directory = ".");
// The same, answering the file of the table as table_file() names it: the directory is listed
// once for both.
std::filesystem::path ensure_table_file(const std::filesystem::path& directory = ".");

class BirthdayChanges;

// The birthday table open: its people in their order (BirthdayOrder), to be found, added and
// removed. Every change is in the file when the call returns.
class BirthdayTable : public BirthdayOrder {
public:
    // Where a person stands in the file, for the changes that BirthdayChanges gathers; good
    // until the table next changes.
    struct Place {
        std::uint32_t record = 0;
        bool operator==(const Place&) const = default;
    };

    // Opens the table exclusively, to change it, and builds its birthday order.
    static BirthdayTable open_and_order(const std::filesystem::path& directory = ".");
    // Opens the table without ordering it: its people in the order of the file, only to be
    // read, under a shared lock, so that readers run side by side and the table may be
    // read-only.
    static BirthdayTable open(const std::filesystem::path& directory = ".");
    // The same two for a table file named as it is, not looked for in a directory.
    static BirthdayTable open_file_and_order(const std::filesystem::path& file);
    static BirthdayTable open_file(const std::filesystem::path& file);
    // Opens the table file exclusively, to change it, without ordering it: its people in the
    // order of the file, for a change made as a whole (apply) that needs no birthday order.
    static BirthdayTable open_file_to_change(const std::filesystem::path& file);
    // Opens the table only to read it at one moment, as the reminder does, which is never kept
    // from its birthdays: as open_file, and where a writer holds the table (the entry mode),
    // without the lock (platform::TableAccess::snapshot).
    static BirthdayTable open_snapshot(const std::filesystem::path& file);
    // The birthday table of a table file the caller opened itself (the table reader's fuzz
    // target opens each file once): finds its two fields, refusing a table that lacks either.
    static BirthdayTable bind(platform::DbfTable table);
    // Builds the birthday order of a table that bind() took.
    void order();

    // Makes current the person that a walk in birthday order from the first person meets first
    // among those whose name `matches`, and answers true; false, and the end, when nobody's
    // does. `matches` is called with the names in the file one after the other, until the
    // answer is certain, each followed by the blanks that fill it up to kNameWidth, so that a
    // match need not trim it: it is inlined into the pass, which reads millions of names.
    template <class Matches>
    bool find_first(Matches&& matches);

    // Every person in the order of the file, with their place and their name as find_first
    // gives it (blank-filled to kNameWidth), for a pass that needs them all: `visit(place,
    // name)`, inlined. Records marked deleted are no people.
    template <class Visit>
    void for_each_name(Visit&& visit) const;
    // The person at a place that for_each_name gave.
    Person person_at(Place place) const;
    // Their name as for_each_name gives it, without a copy: good until the table changes.
    std::string_view name_at(Place place) const;

    // Adds the person in one write, the name cut to kNameWidth; they become the current person.
    void add(const Person& person);
    // Makes every change gathered at once, whole or not at all: the table with them goes to a
    // new file, which is renamed over the old one, so that a crash, a kill or a failing disk at
    // any moment leaves the old table or the new one with every change. The first person in
    // birthday order (in the order of the file, for a table opened unordered) becomes current.
    // Nothing is written when nothing was gathered.
    void apply(const BirthdayChanges& changes);
    // Makes a new table file holding the people of `changes` (gathered without a table), whole
    // under a name of its own, and then gives it its name: false, and nothing made, when the
    // name was taken meanwhile (another program made the table first).
    static bool create_file(const std::filesystem::path& file, const BirthdayChanges& changes);
    // Removes the current person by rewriting the table without them; nothing at the end. A
    // removal that fails before the new file has its name leaves the file as it was.
    void remove_current();
    void close() { table_.close(); }

private:
    // The window's pass reads the stored dates of every record; changes are made for the file.
    friend class BirthdayWindow;
    friend class BirthdayChanges;

    BirthdayTable(platform::DbfTable table, int name_field, int date_field);

    // The names of the records in the file, one after the other `stride` bytes apart.
    struct Names {
        const char* first = nullptr;
        std::uint32_t count = 0;
        std::size_t stride = 0;
    };
    Names names() const;
    // Of the records offered, the one a walk in birthday order meets first: the live one with
    // the smallest key, then the smallest number. Records are offered in ascending order.
    class FirstInOrder {
    public:
        explicit FirstInOrder(const BirthdayTable& table);
        void offer(std::uint32_t record);
        // No record offered later can come before the one found: a key of 0 is the smallest.
        bool settled() const { return found_ != 0 && found_key_ == 0; }
        std::uint32_t found() const { return found_; }

    private:
        const char* records_;
        std::size_t record_length_;
        std::size_t date_offset_;
        std::uint32_t found_ = 0;
        int found_key_ = 0;
    };
};

// People to add to a birthday table and birth dates to give people in it, gathered first and
// written as one change: BirthdayTable::apply, or BirthdayTable::create_file for a table that
// does not exist yet. The people added take their size in the table in memory, and little more.
class BirthdayChanges {
public:
    // The changes of an open table; with none, the people of a new one (only adds).
    explicit BirthdayChanges(const BirthdayTable& table);
    explicit BirthdayChanges(const std::filesystem::path& new_table);

    // A person added after the others, the name cut to kNameWidth, as add() adds them.
    void add(const Person& person);
    // The birth date given to the person at `place` in the table.
    void give_birth_date(BirthdayTable::Place place, std::int32_t birth_date);

    std::uint32_t added() const { return records_.appended(); }
    bool empty() const { return records_.empty(); }

private:
    friend class BirthdayTable;
    BirthdayChanges(platform::DbfTable::Changes records, int name_field, int date_field);

    platform::DbfTable::Changes records_;
    int name_field_;
    int date_field_;
};

template <class Visit>
void BirthdayTable::for_each_name(Visit&& visit) const {
    const platform::DbfTable::RecordArea area = table_.records();
    const std::size_t offset = table_.field_offset(name_field_);
    const char* record = area.first;
    for (std::uint32_t r = 0; r < area.count; ++r, record += area.record_length)
        if (!platform::DbfTable::RecordArea::is_deleted(record))
            visit(Place{r + 1}, std::string_view(record + offset, kNameWidth));
}

template <class Matches>
bool BirthdayTable::find_first(Matches&& matches) {
    const Names all = names();
    FirstInOrder first(*this);
    const char* name = all.first;
    for (std::uint32_t record = 1; record <= all.count && !first.settled(); ++record, name += all.stride)
        if (matches(std::string_view(name, kNameWidth))) first.offer(record);
    table_.go_to(first.found());  // record 0 is the end
    return first.found() != 0;
}

}  // namespace kalendici::birthdays
