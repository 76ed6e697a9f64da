// The browse on its own: REFRESHALL re-anchoring on the order's current person, and the drawing
// done a row per STABILIZE step with the current row's person left current.
#include "entry/browse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "entry/entry_mode_fixture.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"

namespace kalendici::entry {
namespace {

class BrowseTest : public EntryModeTest {
protected:
    void open(int people) {
        write_people(people);
        toolkit::SETBLINK(console, false);
        table.emplace(birthdays::BirthdayTable::open_and_order());
        TB.emplace(console, *table, kListTop, kListLeft, kListBottom, kListRight);
        set_up_list(*TB, *table);
    }

    int stabilize() {
        int steps = 1;
        while (!TB->STABILIZE()) ++steps;
        return steps;
    }

    // The order's current person.
    int current_person() const {
        int index = -1;
        std::sscanf(table->current().name.c_str(), "Osoba %d", &index);
        return index;
    }

    std::optional<birthdays::BirthdayTable> table;
    std::optional<Browse> TB;
};

TEST_F(BrowseTest, RefreshAllAnchorsOnTheTablesRecord) {
    struct Case {
        int row_before;
        int person;  // the table's record at the REFRESHALL
        int row_after;
    };
    // The current row moves up only where fewer people come before the record.
    const Case cases[] = {{5, 20, 5}, {5, 5, 5}, {5, 2, 2}, {5, 0, 0}, {0, 39, 0}, {11, 39, 11}, {11, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row_before) + ", person " + std::to_string(c.person));
        open(40);
        stabilize();
        for (int row = 0; row < c.row_before; ++row) TB->DOWN();
        stabilize();
        table->go_first();
        table->skip(c.person);
        TB->REFRESHALL();
        stabilize();
        EXPECT_EQ(TB->current_row(), c.row_after);
        EXPECT_EQ(current_person(), c.person);
        std::vector<int> expected;
        for (int row = 0; row < kDataRows; ++row) {
            const int person = c.person - c.row_after + row;
            expected.push_back(person < 40 ? person : -1);
        }
        EXPECT_EQ(shown_people(console.screen()), expected);
        EXPECT_EQ(highlighted_rows(console.screen()), std::vector<int>{c.row_after});
        TB.reset();
        table.reset();
    }
}

TEST_F(BrowseTest, EachStepDrawsOneRowAndLeavesTheTableOnTheCurrentRecord) {
    open(40);
    stabilize();
    for (int row = 0; row < 4; ++row) TB->DOWN();
    stabilize();
    // As after a dialog: what was drawn is gone until the rows are drawn again.
    toolkit::clear_screen(console);
    TB->REFRESHALL();
    // Headings, separator and the 12 data rows, one per step; the highlight comes with the last.
    for (int step = 1; step <= 14; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const bool stable = TB->STABILIZE();
        EXPECT_EQ(stable, step == 14);
        EXPECT_EQ(TB->STABLE(), stable);
        EXPECT_EQ(current_person(), 4);
        EXPECT_EQ(highlighted_rows(console.screen()).size(), stable ? 1U : 0U);
    }
}

TEST_F(BrowseTest, MovesLeaveTheTableOnTheNewCurrentRecordOnceStable) {
    struct Case {
        void (Browse::*move)();
        int person;
    };
    // From person 20 on row 5 of a page starting at person 15.
    const Case cases[] = {{&Browse::UP, 19},       {&Browse::DOWN, 21}, {&Browse::PAGEUP, 8},
                          {&Browse::PAGEDOWN, 32}, {&Browse::GOTOP, 0}, {&Browse::GOBOTTOM, 39}};
    for (const Case& c : cases) {
        open(40);
        stabilize();
        for (int row = 0; row < 5; ++row) TB->DOWN();
        stabilize();
        table->go_first();
        table->skip(20);
        TB->REFRESHALL();
        stabilize();
        ASSERT_EQ(current_person(), 20);
        ((*TB).*c.move)();
        stabilize();
        EXPECT_EQ(current_person(), c.person);
        TB.reset();
        table.reset();
    }
}

}  // namespace
}  // namespace kalendici::entry
