/*
 * Runs the delete confirmation, BRISANJE, against a real table file and browse on a headless
 * console. Each test opens a table, scripts the input, and only then calls BRISANJE, which takes
 * its keys from that script and returns once the dialog is answered. Outcome tests queue all their
 * keys beforehand and compare the file, the current person and the highlighted row afterwards.
 * Appearance tests check the screen from steps that run while the dialog waits for a key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/dialog_fixture.h"
#include "entry/dialogs.h"

namespace kalendici::entry {
namespace {

namespace key = platform::key;
using platform::HeadlessConsole;

// 16 + 8 + 16 = 40 cells, so the title spans columns 20 to 59, the full width of the window.
const std::string kTitle = joined({std::string(16, ' '), "Brisanje", std::string(16, ' ')});
// A blank row between the borders: 1 + 38 + 1 = 40 cells. It is also what the name row shows when
// there is no person.
const std::string kSide = joined({"\xCF", std::string(38, ' '), "\xCA"});

// The window with "NE" selected, the name row left to each test.
const std::vector<Cells> kOpenWindow = {
    {8, 20, kTitle, "W+/R"},
    {9, 20, kSide, "N/G"},
    {10, 20, joined({"\xCF", std::string(8, ' '), "Da li ZAISTA `elite da", std::string(8, ' '), "\xCA"}), "N/G"},
    {12, 20, joined({"\xCF", std::string(7, ' '), "bude obrisan(a) iz baze?", std::string(7, ' '), "\xCA"}), "N/G"},
    {13, 20, kSide, "N/G"},
    {14, 20, joined({"\xCF", std::string(11, ' ')}), "N/G"},
    {14, 32, "  ", "N/RG"},
    {14, 34, "D", "R/RG"},
    {14, 35, "A  ", "N/RG"},
    {14, 38, "\xDC ", "N/G"},
    {14, 40, "\x10 NE \x11", "N/BG"},
    {14, 46, joined({"\xDC", std::string(12, ' '), "\xCA"}), "N/G"},
    {15, 20,
     joined({"\xCE", std::string(11, '\xCD'), "\xCD", std::string(6, '\xD3'), "\xCD\xCD", std::string(6, '\xD3'),
             std::string(12, '\xCD'), "\xCB"}),
     "N/G"},
};

// The buttons once "DA" is selected.
const std::vector<Cells> kYesSelected = {
    {14, 32, "\x10 DA \x11", "N/BG"},
    {14, 40, "  ", "N/RG"},
    {14, 42, "N", "R/RG"},
    {14, 43, "E  ", "N/RG"},
};

// Record order differs from birthday order, which is Ana, Dora, Branko, Cvita. Indexes into this
// list therefore follow the file, not the rows on the screen.
const std::vector<Person> kPeople = {
    {"Cvita", "1990-12-24"}, {"Ana", "1990-01-05"}, {"Branko", "1990-03-01"}, {"Dora", "1990-02-01"}};

class DeleteDialog : public DialogTest {
protected:
    // Highlights the third person in birthday order, Branko, on the third data row.
    void highlight_branko() {
        TB->DOWN();
        stabilize();
        TB->DOWN();
        stabilize();
        ASSERT_EQ(current_person(), (Person{"Branko", "1990-03-01"}));
    }
};

// One run of the dialog with Branko highlighted. Either arrow switches between the two buttons, so
// Right twice ends on NE again, while a letter decides at once without Enter.
struct DeleteCase {
    const char* what;
    // Typed in this order before the dialog opens; the last key must close it.
    std::vector<int> keys;
    bool deletes;
};
// Test names show what the case is about.
void PrintTo(const DeleteCase& tested, std::ostream* out) { *out << tested.what; }

const DeleteCase kDeleteCases[] = {
    {"Enter at once refuses: NE is selected first", {key::kEnter}, false},
    {"Right arrow then Enter deletes", {key::kRight, key::kEnter}, true},
    {"Left arrow then Enter deletes", {key::kLeft, key::kEnter}, true},
    {"Right arrow twice then Enter refuses", {key::kRight, key::kRight, key::kEnter}, false},
    {"d deletes while NE is selected", {'d'}, true},
    {"D deletes while NE is selected", {'D'}, true},
    {"n refuses while DA is selected", {key::kRight, 'n'}, false},
    {"N refuses while DA is selected", {key::kRight, 'N'}, false},
    {"Esc refuses while DA is selected", {key::kRight, key::kEscape}, false},
    {"other keys are ignored", {'x', key::kUp, key::kHome, ' ', key::kRight, 'q', key::kEnter}, true},
};

class DeleteOutcomes : public DeleteDialog, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteOutcomes, LeaveTheFileAndTheListAsExpected) {
    const DeleteCase& deletion = GetParam();
    open_table(kPeople);
    highlight_branko();
    console.type_keys(deletion.keys);
    BRISANJE(*state);

    if (deletion.deletes) {
        // The remaining records keep their file order, and the highlight returns to the top of the
        // list, Ana on row 0, rather than staying at Branko's old place.
        EXPECT_EQ(people_on_disk(), (std::vector<Person>{kPeople[0], kPeople[1], kPeople[3]}));
        EXPECT_EQ(current_person(), kPeople[1]);
        EXPECT_EQ(TB->current_row(), 0);
    } else {
        // A refusal leaves the highlight where it was: Branko, on row 2 counted from 0.
        EXPECT_EQ(people_on_disk(), kPeople);
        EXPECT_EQ(current_person(), kPeople[2]);
        EXPECT_EQ(TB->current_row(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteOutcomes, ::testing::ValuesIn(kDeleteCases));

TEST_F(DeleteDialog, OpensWithTheTrimmedNameAndNESelected) {
    open_table({{"  Ana Horvat ", "1990-01-05"}});
    user({[this](HeadlessConsole&) {
              expect_cells(kOpenWindow);
              // The blanks around the stored name are dropped before centring: 10 characters leave
              // 38 - 10 = 28 cells, 14 on each side.
              expect_cells({{11, 20, joined({"\xCF", std::string(14, ' '), "Ana Horvat", std::string(14, ' '), "\xCA"}),
                             "N/G"}});
              console.type_keys({key::kRight});
              return true;
          },
          [this](HeadlessConsole&) {
              // Runs at the next wait, after the dialog has handled the Right arrow and redrawn
              // its buttons.
              expect_cells(kYesSelected);
              console.type_keys({key::kEscape});
              return true;
          }});
    BRISANJE(*state);
}

// With 38 cells between the borders, 36 characters leave one blank on each side: the name fills
// columns 22 to 57.
TEST_F(DeleteDialog, ShowsANameOf36CharactersWhole) {
    const std::string name = "Ana-Marija Katarina Horvat Kovacevic";
    ASSERT_EQ(name.size(), 36U);
    open_table({{name, "1990-01-05"}});
    user({[&](HeadlessConsole&) {
        expect_cells({{11, 20, "\xCF\x20", "N/G"}, {11, 22, name, "N/G"}, {11, 58, "\x20\xCA", "N/G"}});
        console.type_keys({key::kEscape});
        return true;
    }});
    BRISANJE(*state);
}

TEST_F(DeleteDialog, DeletingTheOnlyPersonLeavesAnEmptyList) {
    open_table({{"Ana", "1990-01-05"}});
    console.type_keys({'d'});
    BRISANJE(*state);
    EXPECT_EQ(people_on_disk(), std::vector<Person>{});
    // The list must be redrawn before its cells are read; columns 17 to 64 of the first data row
    // are then 48 blanks.
    stabilize();
    EXPECT_TRUE(table->at_end());
    EXPECT_EQ(codes(7, 17, 64), std::string(48, ' '));
}

// Even the key that confirms a deletion must leave an empty table empty and still at its end.
TEST_F(DeleteDialog, OnAnEmptyTableShowsNoNameAndDeletesNothing) {
    open_table({});
    user({[this](HeadlessConsole&) {
        expect_cells({{11, 20, kSide, "N/G"}});
        console.type_keys({'d'});
        return true;
    }});
    BRISANJE(*state);
    EXPECT_EQ(people_on_disk(), std::vector<Person>{});
    EXPECT_TRUE(table->at_end());
}

}  // namespace
}  // namespace kalendici::entry
