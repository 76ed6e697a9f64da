// Small birthday tables for the screen tests, written as real dBASE files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"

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

}  // namespace kalendici::testing
