// The birthday table: the file Kalendic.dbf in the current directory with the fields IME
// (character, 36) and DATUM (date, 8), its first-run creation and its birthday order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"

namespace kalendici::app {

inline constexpr std::string_view kTableFileName = "Kalendic.dbf";
inline constexpr int kNameWidth = 36;

// The file of the table in `directory`, its name matched without regard to case; the name
// Kalendic.dbf there when no such file exists.
std::filesystem::path table_file(const std::filesystem::path& directory = ".");

// First run: when the table file is missing, creates it with its one seed record
// ("Ivan Primjeric", 31 May 1969) in place at once. An existing file is not looked at, and
// another run that creates it first is no fault.
void ensure_table(const std::filesystem::path& directory = ".");

// The ordering key of a birth date: its day and month in the year 1900 as 1 .. 366 (the day of
// that year), 0 for an empty date and for 29 February, which 1900 does not have.
int ordering_key(std::int32_t birth_date);
int ordering_key(const platform::CivilDate& birth_date);
// The same key read straight from a date field's stored bytes ("YYYYMMDD"), as the index is
// built: a stored text that is no valid date is the empty date, key 0.
inline int ordering_key_of_stored(std::string_view stored);
inline constexpr int kOrderingKeyValues = 367;

// The key of each "MMDD" from 0000 to 9999: the day and month as a day of 1900, which is what
// the key text "dd.mm" of a date reads back as; 0 where they are no day of 1900 (29 February).
inline constexpr std::array<std::uint16_t, 10000> kKeysOfMonthDays = [] {
    constexpr std::array<int, 12> kLengthsIn1900 = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::array<std::uint16_t, 10000> keys{};
    int key = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= kLengthsIn1900[static_cast<std::size_t>(month - 1)]; ++day)
            keys[static_cast<std::size_t>(month * 100 + day)] = static_cast<std::uint16_t>(++key);
    return keys;
}();

// Whether the eight bytes of a stored date, read as one number (in either byte order), are all
// digits: a digit is 0x30..0x39, so its high half is 3, and stays 3 when 6 is added.
constexpr bool all_eight_digits(std::uint64_t word) {
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    constexpr std::uint64_t kSixes = 0x0606060606060606;
    return (word & kHighHalves) == kZeros && ((word + kSixes) & kHighHalves) == kZeros;
}

inline int ordering_key_of_stored(std::string_view stored) {
    // A stored date is valid when it is all digits, its year is not 0 and its day lies in its
    // month; every valid day and month has its key whatever the year, but 29 February, whose
    // key is 0 in every year. So only the year 0 needs looking at apart from the table.
    // The index reads millions of these in a row, inline: the eight characters are checked as
    // one number, the first character in its lowest byte.
    if (stored.size() != 8) return 0;
    std::uint64_t word = 0;
    std::memcpy(&word, stored.data(), sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    if (!all_eight_digits(word)) return 0;
    if ((word & 0xFFFFFFFF) == 0x30303030) return 0;
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    const std::uint64_t digits = word - kZeros;
    const auto digit = [digits](int at) { return static_cast<std::size_t>((digits >> (8 * at)) & 0x0F); };
    return kKeysOfMonthDays[digit(4) * 1000 + digit(5) * 100 + digit(6) * 10 + digit(7)];
}

class BirthdayTable {
public:
    // Opens the table exclusively, to change it, and builds its birthday order.
    static BirthdayTable open_and_order(const std::filesystem::path& directory = ".");
    // Opens the table without ordering it, for reading its records by number: only reading,
    // under a shared lock, so that readers run side by side and the table may be read-only.
    static BirthdayTable open(const std::filesystem::path& directory = ".");
    // The birthday table of a table already open: finds its two fields, refusing a table that
    // lacks either.
    static BirthdayTable bind(platform::DbfTable table);
    // Builds the birthday order.
    void order();

    platform::DbfTable& table() { return table_; }
    const platform::DbfTable& table() const { return table_; }
    int name_field() const { return name_field_; }
    int date_field() const { return date_field_; }

    // The current record's name as stored (36 bytes, blank-padded) and birth date.
    std::string_view name() const { return table_.bytes(name_field_); }
    std::int32_t birth_date() const { return table_.date(date_field_); }

    // As a walk in birthday order from the first record to the first one whose stored name
    // `matches` (called with the 36 stored bytes): true and the table on that record, or false
    // and the table at end-of-file. The records are scanned in file order, each name handed
    // over as it is stored, and of the matches the one with the smallest key, then the smallest
    // record number, is the one the walk meets first.
    template <class Matches>
    bool locate_name(Matches&& matches);

    // Appends a person in one write; the new record becomes the current one.
    void add(std::string_view name, std::int32_t birth_date);
    // Removes the current person by a pack that leaves them out; nothing at end-of-file. A
    // removal that fails before the new file has its name leaves the file as it was.
    void delete_current();
    void close() { table_.close(); }

private:
    BirthdayTable(platform::DbfTable table, int name_field, int date_field);

    platform::DbfTable table_;
    int name_field_;
    int date_field_;
};

template <class Matches>
bool BirthdayTable::locate_name(Matches&& matches) {
    const platform::DbfTable::RecordArea area = table_.records();
    const std::size_t name_offset = table_.field_offset(name_field_);
    const std::size_t date_offset = table_.field_offset(date_field_);
    constexpr std::size_t kDateWidth = 8;
    std::uint32_t found = 0;
    int found_key = kOrderingKeyValues;
    const char* record = area.first;
    // A match of key 0 comes before every later record.
    for (std::uint32_t number = 1; number <= area.count && found_key > 0; ++number, record += area.record_length) {
        if (!matches(std::string_view(record + name_offset, kNameWidth))) continue;
        if (platform::DbfTable::RecordArea::is_deleted(record)) continue;
        const int key = ordering_key_of_stored(std::string_view(record + date_offset, kDateWidth));
        if (key < found_key) {
            found_key = key;
            found = number;
        }
    }
    table_.go_to(found);  // record 0 is end-of-file
    return found != 0;
}

}  // namespace kalendici::app
