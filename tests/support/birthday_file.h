// Small birthday tables for the screen tests, written as real dBASE files.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"
#include "support/table_files.h"

namespace kalendici::testing {

struct Person {
    std::string name;
    std::int32_t birth_date = 0;  // 0: no birth date
};

inline std::int32_t born(int year, int month, int day) { return platform::julian_day(year, month, day); }

// Writes Kalendic.dbf in the current directory holding these people, in this record order.
inline void write_birthday_table(std::span<const Person> people) {
    const std::array<platform::FieldSpec, 2> fields = {{{"IME", 'C', birthdays::kNameWidth, 0}, {"DATUM", 'D', 8, 0}}};
    platform::DbfTable::create(std::string(birthdays::kTableFileName), fields);
    platform::DbfTable table = platform::DbfTable::open(std::string(birthdays::kTableFileName));
    for (const Person& person : people) {
        const std::array<platform::FieldValue, 2> values = {{{0, person.name}, {1, person.birth_date}}};
        table.append(values);
    }
}

// Writes Kalendic.dbf in the current directory holding `count` people, "Osoba 1" onwards, born
// on days spread over the year, in one write: an append for each would flush the disk three
// times a person. `note_width` > 0 adds a blank character field NAPOMENA of that width, as
// another program may have added, so that a table of fewer records reaches a given size.
inline void write_numbered_people(int count, int note_width = 0) {
    const std::filesystem::path file(birthdays::kTableFileName);
    std::vector<platform::FieldSpec> fields = {{"IME", 'C', birthdays::kNameWidth, 0}, {"DATUM", 'D', 8, 0}};
    if (note_width > 0) fields.push_back({"NAPOMENA", 'C', note_width, 0});
    platform::DbfTable::create(file, fields);
    std::string bytes = read_bytes(file);
    bytes.pop_back();  // the end marker
    for (int i = 0; i < 4; ++i) bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    for (int number = 1; number <= count; ++number) {
        std::string name = "Osoba " + std::to_string(number);
        name.resize(birthdays::kNameWidth, ' ');
        char date[9];
        std::snprintf(date, sizeof date, "%04d%02d%02d", 1920 + number % 90, 1 + number % 12, 1 + number % 28);
        bytes.append(" ").append(name).append(date, 8).append(static_cast<std::size_t>(note_width), ' ');
    }
    bytes += '\x1A';
    write_bytes(file, bytes);
}

}  // namespace kalendici::testing
