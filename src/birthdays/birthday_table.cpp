/*
 * Finds, creates, opens and changes the birthday table on top of the general DBF table. Each way
 * of opening goes through bind, which checks the two fields and keeps their numbers for later
 * reads and writes. Ordering is a step of its own, so a caller that only reads or changes the
 * table as a whole does not pay for an index. Changes are made directly on the open table, or
 * gathered in BirthdayChanges and written together by apply or create_file.
 */
#include "birthdays/birthday_table.h"

#include <array>
#include <cstdint>
#include <system_error>
#include <vector>

#include "birthdays/dates.h"
#include "birthdays/ordering_key.h"
#include "birthdays/stored_fields.h"
#include "platform/base/ascii_case.h"
#include "platform/base/julian_day.h"
#include "platform/base/messages.h"

namespace kalendici::birthdays {

using platform::DbfTable;
using platform::FieldSpec;
using platform::FieldValue;
using platform::TableError;

namespace {

constexpr std::string_view kSeedName = "Ivan Primjeric";
constexpr std::string_view kSeedDate = "05/31/69";
// The fields of a new table: the name, then the date.
const std::array<FieldSpec, 2> kNewFields = {{{"Ime", 'C', kNameWidth, 0}, {"Datum", 'D', 8, 0}}};
// These two numbers are positions in kNewFields and must change with its order: the values of a
// new table are addressed by them.
constexpr int kNewNameField = 0;
constexpr int kNewDateField = 1;

std::string describe(char type, int width) {
    using platform::Message;
    const Message kind = type == 'C'                  ? Message::character_field_of_width
                         : type == 'D'                ? Message::date_field_of_width
                         : type == 'N' || type == 'F' ? Message::numeric_field_of_width
                         : type == 'L'                ? Message::logical_field_of_width
                                                      : Message::field_of_width;
    return platform::message(kind, {std::to_string(width)});
}

// The number of the field of that name, which must have that type and width.
int bind_field(const DbfTable& table, std::string_view name, char type, int width) {
    const int field = table.field_number(name);
    const std::string file = table.path().string();
    // A negative number means there is no such field, and has to be ruled out before the number is
    // used as an index below.
    if (field < 0) {
        throw TableError(platform::message(platform::Message::not_birthday_table_missing_field, {file, name}));
    }
    const FieldSpec& declared = table.fields()[static_cast<std::size_t>(field)];
    // The width must match exactly because the passes over names read kNameWidth bytes from the
    // field's start; in a narrower field they would run into the next one.
    if (declared.type != type || declared.width != width) {
        throw TableError(
            platform::message(platform::Message::not_birthday_table_field_kind,
                              {file, name, describe(declared.type, declared.width), describe(type, width)}));
    }
    return field;
}

}  // namespace

std::filesystem::path table_file(const std::filesystem::path& directory) {
    std::string chosen;
    std::error_code ec;
    // Errors go to `ec` instead of being thrown: a directory that cannot be listed ends the loop,
    // and the name found so far, or else the default one, is answered.
    for (auto it = std::filesystem::directory_iterator(directory, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!platform::equal_ignoring_ascii_case(name, kTableFileName)) continue;
        // Where several names differ only in case, the exact one wins, then the first in order.
        if (name == kTableFileName) {
            chosen = name;
            break;
        }
        // A listing comes in no fixed order, so the smallest name is taken to make the choice
        // repeatable: of "kalendic.dbf" and "KALENDIC.DBF" it is the second, as capitals sort
        // first in ASCII.
        if (chosen.empty() || name < chosen) chosen = name;
    }
    if (chosen.empty()) chosen = kTableFileName;
    // For the current directory the path is the plain file name, without "./" before it.
    return directory == "." ? std::filesystem::path(chosen) : directory / chosen;
}

void ensure_table(const std::filesystem::path& directory) { ensure_table_file(directory); }

std::filesystem::path ensure_table_file(const std::filesystem::path& directory) {
    std::filesystem::path file = table_file(directory);
    std::error_code ec;
    // symlink_status looks at a link itself, so a link whose target is missing counts as existing
    // and no table is created in its place.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return file;
    const std::vector<std::vector<FieldValue>> seed = {{
        {kNewNameField, std::string(kSeedName)},
        {kNewDateField, CTOD(kSeedDate, DateFormat::month_day_year)},
    }};
    try {
        DbfTable::create(file, kNewFields, seed);
    } catch (const platform::TableExists&) {
        // Another run created it first: that table is the one we wanted.
    }
    return file;
}

BirthdayTable::BirthdayTable(DbfTable table, int name_field, int date_field)
    : BirthdayOrder(std::move(table), name_field, date_field) {}

// Both fields are looked up before the table is moved from, and a missing or differing field
// throws before a BirthdayTable exists.
BirthdayTable BirthdayTable::bind(DbfTable table) {
    const int name_field = bind_field(table, "IME", 'C', kNameWidth);
    const int date_field = bind_field(table, "DATUM", 'D', 8);
    return BirthdayTable(std::move(table), name_field, date_field);
}

BirthdayTable BirthdayTable::open(const std::filesystem::path& directory) { return open_file(table_file(directory)); }

BirthdayTable BirthdayTable::open_and_order(const std::filesystem::path& directory) {
    return open_file_and_order(table_file(directory));
}

BirthdayTable BirthdayTable::open_file(const std::filesystem::path& file) {
    return bind(DbfTable::open(file, platform::TableAccess::read_only));
}

BirthdayTable BirthdayTable::open_snapshot(const std::filesystem::path& file) {
    return bind(DbfTable::open(file, platform::TableAccess::snapshot));
}

BirthdayTable BirthdayTable::open_file_and_order(const std::filesystem::path& file) {
    BirthdayTable table = open_file_to_change(file);
    table.order();
    return table;
}

BirthdayTable BirthdayTable::open_file_to_change(const std::filesystem::path& file) {
    return bind(DbfTable::open(file));
}

// The key is made from the stored date alone, by the same function that FirstInOrder::offer uses;
// the two must stay the same, or find_first would stop at a different person than a walk in order.
void BirthdayTable::order() { table_.build_index<ordering_key_of_stored>(date_field_, kOrderingKeyValues); }

void BirthdayTable::add(const Person& person) {
    // Values are addressed by the numbers that bind found, so a file with its date field before
    // its name field is filled correctly too.
    const std::array<FieldValue, 2> values = {{
        {name_field_, person.name},
        {date_field_, person.birth_date},
    }};
    table_.append(values);
}

void BirthdayTable::remove_current() { table_.remove_current(); }

// Reads by record number and leaves the current person as it is.
Person BirthdayTable::person_at(Place place) const {
    return {std::string(name_of_stored(table_.bytes(place.record, name_field_))),
            table_.date(place.record, date_field_)};
}

std::string_view BirthdayTable::name_at(Place place) const { return table_.bytes(place.record, name_field_); }

void BirthdayTable::apply(const BirthdayChanges& changes) { table_.apply(changes.records_); }

bool BirthdayTable::create_file(const std::filesystem::path& file, const BirthdayChanges& changes) {
    try {
        DbfTable::create(file, kNewFields, changes.records_);
    } catch (const platform::TableExists&) {
        // Only a name already taken answers false; any other failure leaves as an exception.
        return false;
    }
    return true;
}

BirthdayChanges::BirthdayChanges(platform::DbfTable::Changes records, int name_field, int date_field)
    : records_(std::move(records)), name_field_(name_field), date_field_(date_field) {}

// Takes over the field numbers of the open table, whose fields may stand in another order than in
// a new one.
BirthdayChanges::BirthdayChanges(const BirthdayTable& table)
    : BirthdayChanges(table.table_.changes(), table.name_field_, table.date_field_) {}

BirthdayChanges::BirthdayChanges(const std::filesystem::path& new_table)
    : BirthdayChanges(platform::DbfTable::Changes(new_table, kNewFields), kNewNameField, kNewDateField) {}

void BirthdayChanges::add(const Person& person) {
    const std::array<FieldValue, 2> values = {{
        {name_field_, person.name},
        {date_field_, person.birth_date},
    }};
    records_.append(values);
}

void BirthdayChanges::give_birth_date(BirthdayTable::Place place, std::int32_t birth_date) {
    records_.replace(place.record, {date_field_, birth_date});
}

// Points at the name in the first record; a step of one whole record leads to the next name.
// Deleted records are among them, and FirstInOrder::offer is what leaves them out.
BirthdayTable::Names BirthdayTable::names() const {
    const DbfTable::RecordArea area = table_.records();
    return {area.first + table_.field_offset(name_field_), area.count, area.record_length};
}

// Holds a pointer into the table's own records, so an object serves for one pass and must not be
// kept across a change of the table.
BirthdayTable::FirstInOrder::FirstInOrder(const BirthdayTable& table)
    : records_(table.table_.records().first),
      record_length_(table.table_.records().record_length),
      date_offset_(table.table_.field_offset(table.date_field_)) {}

void BirthdayTable::FirstInOrder::offer(std::uint32_t record) {
    // Record numbers start at 1, so with records of 45 bytes record 3 begins at byte 90. The
    // number is widened before the multiplication, so that the offset in a large table does not
    // overflow 32 bits.
    const char* const stored = records_ + std::size_t{record - 1} * record_length_;
    if (DbfTable::RecordArea::is_deleted(stored)) return;
    const int key = ordering_key_of_stored(std::string_view(stored + date_offset_, kStoredDateWidth));
    // A found_ of 0 means nothing has been found yet. The strict comparison keeps the earlier
    // record among equal keys: records 2, 5 and 9 with keys 40, 12 and 12 leave 5.
    if (found_ == 0 || key < found_key_) {
        found_ = record;
        found_key_ = key;
    }
}

}  // namespace kalendici::birthdays
