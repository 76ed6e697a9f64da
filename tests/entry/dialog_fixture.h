// What the dialog tests share: a birthday table in a scratch directory with a real browse over
// it, as the entry mode sets them up, a headless console with a scripted user, and readers of
// the screen and of the file on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "entry/browse.h"
#include "entry/entry_list.h"
#include "entry/entry_mode_fixture.h"
#include "entry/entry_state.h"
#include "entry/people_on_disk.h"
#include "platform/base/julian_day.h"
#include "platform/console/headless_console.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "toolkit/colour.h"

namespace kalendici::entry {

inline std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

// One run of cells on a row: the codes they must show, all in one colour.
struct Cells {
    int row;
    int column;
    std::string codes;
    std::string_view colour;
};

// Each time a dialog waits with nothing typed, the next step looks at the screen and types
// what the user types next; returning false lets a timed wait run out.
using DialogStep = std::function<bool(platform::HeadlessConsole&)>;

class DialogTest : public ::testing::Test {
protected:
    // Writes the table with these people, in this record order, then opens it as the entry
    // mode does and draws the list.
    void open_table(const std::vector<Person>& people) {
        std::vector<testing::Person> records;
        for (const Person& person : people) records.push_back({person.name, julian(person.date)});
        testing::write_birthday_table(records);
        toolkit::SETBLINK(console, false);
        console.set_local_time({2026, 4, 15, 3, 10, 0, 0});
        table.emplace(birthdays::BirthdayTable::open_and_order());
        TB.emplace(console, *table, kListTop, kListLeft, kListBottom, kListRight);
        set_up_list(*TB, *table);
        state.emplace(EntryState{console, *table, *TB, 1});
        stabilize();
    }

    void stabilize() {
        while (!TB->STABILIZE()) {
        }
    }

    // Runs the steps at the waits that find nothing typed, in order; a wait beyond the last
    // step ends the input.
    void user(std::vector<DialogStep> steps) {
        console.on_idle([steps = std::move(steps), next = std::size_t{0}](platform::HeadlessConsole& c) mutable {
            return next < steps.size() && steps[next++](c);
        });
    }

    static std::int32_t julian(const std::string& iso) {
        if (iso.empty()) return 0;
        return platform::julian_day(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)),
                                    std::stoi(iso.substr(8, 2)));
    }
    static std::string iso(std::int32_t date) {
        if (date == 0) return {};
        const platform::CivilDate civil = platform::civil_date(date);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
        return text;
    }

    // The highlighted person once the list is drawn again: the order's current person.
    Person current_person() {
        stabilize();
        const birthdays::Person current = table->current();
        return {current.name, iso(current.birth_date)};
    }

    std::string codes(int row, int first, int last) const { return entry::codes(console.screen(), row, first, last); }

    std::uint8_t attribute_of(std::string_view colour) const {
        return toolkit::read_colour_entry(colour, false)->attribute();
    }

    // Every cell of every run shows its code in its colour.
    void expect_cells(const std::vector<Cells>& runs) const {
        for (const Cells& run : runs)
            for (std::size_t index = 0; index < run.codes.size(); ++index) {
                const int column = run.column + static_cast<int>(index);
                const platform::Cell cell = console.screen().cell(run.row, column);
                EXPECT_EQ(cell.code, static_cast<std::uint8_t>(run.codes[index]))
                    << "row " << run.row << ", column " << column;
                EXPECT_EQ(cell.attribute, attribute_of(run.colour)) << "row " << run.row << ", column " << column;
            }
    }

    testing::InScratchDirectory directory;
    platform::HeadlessConsole console;
    std::optional<birthdays::BirthdayTable> table;
    std::optional<Browse> TB;
    std::optional<EntryState> state;
};

}  // namespace kalendici::entry
