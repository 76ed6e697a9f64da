// The table that the engine's tests work on: a field of each type, in a scratch directory of
// its own, with the clocks and the helpers the tests share (POSIX and Windows alike).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/table/dbf_table.h"
#include "support/current_directory.h"

namespace kalendici::platform::table_test {

// A table with a field of each type: records of 1 + 10 + 8 + 5 + 1 bytes.
inline const std::array<FieldSpec, 4> kFields = {{
    {"name", 'C', 10, 0},
    {"Born", 'D', 8, 0},
    {"SCORE", 'N', 5, 1},
    {"OK", 'L', 1, 0},
}};
constexpr std::size_t kHeaderLength = 32 + 4 * 32 + 1;
constexpr std::size_t kRecordLength = 25;
constexpr int kName = 0;
constexpr int kBorn = 1;
constexpr int kScore = 2;
constexpr int kOk = 3;

// The clocks of the tests: a day that is not today, so a date taken from the system clock shows.
inline LocalTime on_4_march_1999() { return {1999, 3, 4, 4, 23, 59, 59}; }
inline LocalTime on_1_january_2031() { return {2031, 1, 1, 3, 0, 0, 0}; }

inline std::string name_at(const DbfTable& table) { return std::string(table.bytes(kName)); }

inline std::string padded(std::string text, std::size_t width = 10) {
    text.resize(width, ' ');
    return text;
}

inline void add(DbfTable& table, const std::string& name, std::int32_t born = 0) {
    const std::array<FieldValue, 2> values = {{{kName, name}, {kBorn, born}}};
    table.append(values);
}

// An empty table's bytes with `count` records named N0, N1, ... after its header.
inline std::string with_records(std::string table, std::uint32_t count) {
    table.pop_back();
    for (std::uint32_t r = 0; r < count; ++r)
        table += " " + padded("N" + std::to_string(r)) + "19690531" + "     " + " ";
    table += '\x1A';
    for (int i = 0; i < 4; ++i) table[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return table;
}

// The names in walking order.
inline std::vector<std::string> walk(DbfTable& table) {
    std::vector<std::string> names;
    for (table.go_top(); !table.eof(); table.skip()) {
        std::string name = name_at(table);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { DbfTable::create(file_, kFields, on_4_march_1999); }

    // A table holding these names, closed again.
    void fill(std::initializer_list<const char*> names) {
        DbfTable table = DbfTable::open(file_);
        for (const char* name : names) add(table, name);
    }

    kalendici::testing::InScratchDirectory directory_;
    const std::filesystem::path file_ = "t.dbf";
};

// A key of the first letter, A to Z.
inline int first_letter(std::string_view stored_name) { return stored_name[0] - 'A'; }

}  // namespace kalendici::platform::table_test
