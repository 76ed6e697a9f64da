/*
 * Finds or creates the birthday table's file, checks that an opened table has the two fields it
 * needs, and puts its records in birthday order. Both ways of opening go through bind, which looks
 * the fields up by name once; the numbers it finds then serve the reads, the ordering and the
 * appends. The order rests on a key from 0 to 366 that leaves the birth year out. ensure_table
 * hands no table back, so opening is a separate step after it.
 */
#include "app/birthdays/birthday_table.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

#include "app/birthdays/dates.h"
#include "platform/base/ascii_case.h"
#include "platform/base/julian_day.h"
#include "platform/base/messages.h"

namespace kalendici::app {

using platform::DbfTable;
using platform::FieldSpec;
using platform::FieldValue;
using platform::TableError;

namespace {

constexpr std::string_view kSeedName = "Ivan Primjeric";
// Written month first, so it has to be read as month_day_year: day first, 31 would be no month.
constexpr std::string_view kSeedDate = "05/31/69";

std::string describe(char type, int width) {
    using platform::Message;
    // Types N and F share one wording; a type not listed here is described by its width alone.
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
    if (field < 0) {
        throw TableError(platform::message(platform::Message::not_birthday_table_missing_field, {file, name}));
    }
    const FieldSpec& declared = table.fields()[static_cast<std::size_t>(field)];
    // Decimals are not compared, only type and width; the refusal names both the kind found and
    // the kind wanted.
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
    // A directory that cannot be read ends the loop through ec instead of throwing, and the names
    // seen so far, if any, still decide.
    for (auto it = std::filesystem::directory_iterator(directory, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!platform::equal_ignoring_ascii_case(name, kTableFileName)) continue;
        // Where several names differ only in case, the exact one wins, then the first in order.
        if (name == kTableFileName) {
            chosen = name;
            break;
        }
        // Listing order is arbitrary, so the smallest name is kept: of kalendic.dbf and
        // KALENDIC.DBF the second wins, capitals sorting first.
        if (chosen.empty() || name < chosen) chosen = name;
    }
    if (chosen.empty()) chosen = kTableFileName;
    return directory == "." ? std::filesystem::path(chosen) : directory / chosen;
}

void ensure_table(const std::filesystem::path& directory) {
    const std::filesystem::path file = table_file(directory);
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link counts as an existing file
    // and nothing is created.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
    const std::array<FieldSpec, 2> fields = {{{"Ime", 'C', kNameWidth, 0}, {"Datum", 'D', 8, 0}}};
    // The numbers 0 and 1 are places in the fields array above.
    const std::vector<std::vector<FieldValue>> seed = {{
        {0, std::string(kSeedName)},
        {1, CTOD(kSeedDate, DateFormat::month_day_year)},
    }};
    try {
        DbfTable::create(file, fields, seed);
    } catch (const platform::TableExists&) {
        // Another run created it first: that table is the one we wanted.
    }
}

int ordering_key(const platform::CivilDate& birth_date) {
    // 31 May gives 531, whose key is 31 + 28 + 31 + 30 + 31 = 151. A month and day outside the
    // table's 0 to 9999 get key 0.
    const int month_day = birth_date.month * 100 + birth_date.day;
    return month_day >= 0 && month_day < static_cast<int>(kKeysOfMonthDays.size())
               ? kKeysOfMonthDays[static_cast<std::size_t>(month_day)]
               : 0;
}

int ordering_key(std::int32_t birth_date) {
    return birth_date == 0 ? 0 : ordering_key(platform::civil_date(birth_date));
}

BirthdayTable::BirthdayTable(DbfTable table, int name_field, int date_field)
    : table_(std::move(table)), name_field_(name_field), date_field_(date_field) {}

BirthdayTable BirthdayTable::bind(DbfTable table) {
    // Both lookups come before the move, since they read the table that the move hands over.
    const int name_field = bind_field(table, "IME", 'C', kNameWidth);
    const int date_field = bind_field(table, "DATUM", 'D', 8);
    return BirthdayTable(std::move(table), name_field, date_field);
}

BirthdayTable BirthdayTable::open(const std::filesystem::path& directory) {
    return bind(DbfTable::open(table_file(directory), platform::TableAccess::read_only));
}

BirthdayTable BirthdayTable::open_and_order(const std::filesystem::path& directory) {
    BirthdayTable table = bind(DbfTable::open(table_file(directory)));
    table.order();
    return table;
}

// Keys run from 0 to 366, so the bound passed is 367, one more than the largest.
void BirthdayTable::order() { table_.build_index<ordering_key_of_stored>(date_field_, kOrderingKeyValues); }

void BirthdayTable::add(std::string_view name, std::int32_t birth_date) {
    const std::array<FieldValue, 2> values = {{
        {name_field_, std::string(name)},
        {date_field_, birth_date},
    }};
    table_.append(values);
}

void BirthdayTable::delete_current() { table_.remove_current(); }

}  // namespace kalendici::app
