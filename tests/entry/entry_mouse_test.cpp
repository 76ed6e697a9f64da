// The mouse in the entry mode, on the headless console: a click on a menu item chooses it and
// acts as Enter, a click on a list row highlights that person, the wheel moves the highlight
// three rows a notch, a click on a dialog's button chooses it and one in a field puts the cursor
// there; a click anywhere else does nothing, and during a message it only ends the wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry/entry_mode_fixture.h"
#include "entry/people_on_disk.h"

namespace kalendici::entry {
namespace {

using platform::HeadlessConsole;
using platform::ScreenModel;
using platform::mouse::Action;

// Packs a press into one int, so a click can stand among ordinary key codes in type_keys and is
// taken in the order typed. The row comes before the column, both counted from 0 as in
// screen.cell.
int click(int row, int column) { return platform::mouse::code({Action::press, row, column}); }
// The wheel codes carry a position too. Row 10, column 30 lies on the list, on its data row 3.
const int kWheelUp = platform::mouse::code({Action::wheel_up, 10, 30});
const int kWheelDown = platform::mouse::code({Action::wheel_down, 10, 30});

constexpr int kMenuRow = 21;
// In step with kItemColumns: item 1 covers columns 17 to 27, item 2 30 to 38, item 3 41 to 50 and
// item 4 53 to 61. The columns between belong to no item.
constexpr int kItemWidth[] = {11, 9, 10, 9};

class EntryMouseTest : public EntryModeTest {
protected:
    // The steps, then: the mouse takes nothing once the entry mode is over.
    void run_and_leave(std::vector<UserStep> steps) {
        run(std::move(steps));
        // Read from the live screen after UNOS has returned, so a clickable area left registered
        // fails each test that leaves through here.
        EXPECT_TRUE(console.screen().clicks().empty());
    }
};

TEST_F(EntryMouseTest, AClickOnAMenuItemChoosesItAndActsAsEnter) {
    // Raw screen codes, as codes() gives them: the backtick is where the terminal shows the letter
    // with a caron.
    const char* const titles[] = {"Tra`enje", "Dodavanje", "Brisanje"};
    const int title_rows[] = {10, 10, 8};
    for (int item = 1; item <= 4; ++item) {
        const int first = kItemColumns[item - 1];
        // The first, a middle and the last column of the item, so that both edges are tried: 17,
        // 22 and 27 for item 1, 41, 46 and 50 for item 3.
        for (const int column : {first, first + kItemWidth[item - 1] / 2, first + kItemWidth[item - 1] - 1}) {
            SCOPED_TRACE("item " + std::to_string(item) + ", column " + std::to_string(column));
            write_people(3);
            // Queued before UNOS starts, so the first wait with nothing typed comes after the
            // click has been acted on.
            console.type_keys({click(kMenuRow, column)});
            std::string title;
            int item_in_dialog = 0;
            bool waited = false;
            // Runs only if the program still waits after the click. With Izlaz it has ended by
            // then, neither step is used, and waited stays false. For the other items this Esc
            // closes the dialog and the next step's Esc leaves the menu.
            run_and_leave({[&](HeadlessConsole& h) {
                               waited = true;
                               if (item < 4) title = codes(h.screen(), title_rows[item - 1], 0, 79);
                               item_in_dialog = selected_item(h.screen());
                               h.type_keys({key::kEscape});
                           },
                           [](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
            // Izlaz leaves at once, as Enter on it does.
            EXPECT_EQ(waited, item < 4);
            // The title arrays have entries for the first three items only, so Izlaz must not
            // index them.
            if (item < 4) {
                EXPECT_NE(title.find(titles[item - 1]), std::string::npos) << title;
                EXPECT_EQ(item_in_dialog, item);
            }
        }
    }
}

TEST_F(EntryMouseTest, AClickBesideTheItemsOrOnNothingDoesNothing) {
    write_people(40);
    // The reference picture, taken with nothing typed. With 40 people the list has more than one
    // page, so a scroll would show as well as a moved highlight.
    const ScreenModel untouched = screen_after({});
    // Between and beside the items, on their shadows, the title, the headings, the separator,
    // the frame and off the screen.
    const std::vector<int> clicks{click(kMenuRow, 16), click(kMenuRow, 28), click(kMenuRow, 29), click(kMenuRow, 39),
                                  click(kMenuRow, 52), click(kMenuRow, 62), click(22, 20),       click(20, 30),
                                  click(3, 30),        click(5, 20),        click(6, 20),        click(9, 16),
                                  click(9, 65),        click(-1, -1),       click(30, 100)};
    for (const int clicked : clicks) {
        SCOPED_TRACE(::testing::PrintToString(platform::mouse::event_of(clicked).row) + ", " +
                     ::testing::PrintToString(platform::mouse::event_of(clicked).column));
        // Each spot gets its own run of UNOS and is clicked twice, so an effect that needs a
        // second click would show too. Nothing may change the table here, as it is written only
        // once.
        EXPECT_TRUE(testing::same_cells(untouched, screen_after({clicked, clicked})));
    }
}

TEST_F(EntryMouseTest, AClickOnARowHighlightsThatPersonAndTheWheelMovesThreeRows) {
    struct Case {
        const char* what;
        int people;
        std::vector<int> input;
        int first_shown;
        int highlighted_row;
    };
    const int end = key::kEnd;
    // A page holds 12 rows. End in a table of 40 puts person 39 on row 11 with person 28 at the
    // top, so a notch up gives person 36 on row 8. Five notches down from the top reach person 15,
    // which scrolls the page just far enough to start at person 4, with the highlight on row 11.
    const Case cases[] = {
        {"a row below", 40, {click(kFirstDataRow + 5, 30)}, 0, 5},
        {"the last row, at the list's edges", 40, {click(kFirstDataRow + 11, kListLeft)}, 0, 11},
        {"the right edge", 40, {click(kFirstDataRow + 2, kListRight)}, 0, 2},
        {"a row above, after End", 40, {end, click(kFirstDataRow + 2, 40)}, 28, 2},
        {"the highlighted row", 40, {key::kDown, click(kFirstDataRow + 1, 20)}, 0, 1},
        {"one click after another", 40, {click(kFirstDataRow + 7, 20), click(kFirstDataRow + 3, 20)}, 0, 3},
        {"a key after a click counts from there", 40, {click(kFirstDataRow + 4, 20), key::kDown}, 0, 5},
        {"a row past the last person", 5, {click(kFirstDataRow + 8, 20)}, 0, 0},
        {"the last person's row", 5, {click(kFirstDataRow + 4, 20)}, 0, 4},
        {"a notch down", 40, {kWheelDown}, 0, 3},
        {"five notches down", 40, repeated(kWheelDown, 5), 4, 11},
        {"a notch up at the top", 40, {kWheelUp}, 0, 0},
        {"a notch up after End", 40, {end, kWheelUp}, 28, 8},
        {"notches past the end", 40, joined({end}, repeated(kWheelDown, 2)), 28, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_people(c.people);
        const ScreenModel screen = screen_after(c.input);
        // Rows past the last person must read -1: with 5 people the page is 0 to 4 and then seven
        // blanks.
        EXPECT_EQ(shown_people(screen), page_from(c.first_shown, c.people));
        // Comparing the whole vector also proves that the old row lost its highlight.
        EXPECT_EQ(highlighted_rows(screen), std::vector<int>{c.highlighted_row});
    }
}

TEST_F(EntryMouseTest, AClickedRowIsThePersonTheDialogsActOn) {
    write_people(40);
    // Page Down makes person 12 the top row, so a click on data row 6 means person 12 + 6 = 18. A
    // dialog that took the row number for the person would name person 6.
    console.type_keys({key::kPageDown, click(kFirstDataRow + 6, 30), 'b'});
    std::string named;
    run_and_leave({[&](HeadlessConsole& h) {
                       named = codes(h.screen(), 11, 20, 59);
                       h.type_keys({key::kEscape});
                   },
                   [](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
    EXPECT_NE(named.find(person_name(18)), std::string::npos) << named;
}

TEST_F(EntryMouseTest, AClickOnAButtonOfTheDeleteDialogChoosesIt) {
    struct Case {
        const char* what;
        int column;
        bool deletes;
    };
    // DA covers columns 32 to 37 and NE starts at 40, all on row 14. Both ends of DA are clicked,
    // as a click there has to count like one on the letter.
    const Case cases[] = {
        {"DA", 32, true},  {"DA's hot letter", 34, true}, {"DA's end", 37, true},
        {"NE", 40, false}, {"NE's end", 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_people(3);
        console.type_keys({click(kFirstDataRow + 1, 30), 'b'});
        // The click is sent from a step, once the dialog is open and waiting. It must also close
        // the dialog, because the single Esc that follows has to leave the menu; another wait
        // would find no step and fail the run.
        run_and_leave({[&](HeadlessConsole& h) { h.type_keys({click(14, c.column)}); },
                       [](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
        const std::vector<Person> left = people_on_disk();
        EXPECT_EQ(left.size(), c.deletes ? 2u : 3u);
        // The count alone would not notice that the wrong person went, so the clicked one is
        // looked for by name.
        const bool clicked_person_left =
            std::any_of(left.begin(), left.end(), [](const Person& person) { return person.name == person_name(1); });
        EXPECT_EQ(clicked_person_left, !c.deletes);
        // Without this, write_people(3) would see the same count and skip the write, and the case
        // after a deletion would start with two people.
        table_changed();
    }
}

TEST_F(EntryMouseTest, InADialogAClickOnTheListTheMenuOrBesideTheButtonsDoesNothing) {
    write_people(3);
    console.type_keys({'b'});
    // The cells next to DA, the gap before NE, the row above the buttons, then the list, Dodaj,
    // Izlaz and the wheel, which all act when no dialog is open.
    const std::vector<int> clicks{
        click(14, 31),       click(14, 38),       click(14, 39), click(13, 34), click(kFirstDataRow, 20),
        click(kMenuRow, 30), click(kMenuRow, 55), kWheelDown};
    std::vector<std::string> titles;
    // All the clicks go in at one wait, so the next step runs only after the program has taken
    // every one of them.
    run_and_leave({[&](HeadlessConsole& h) { h.type_keys(clicks); },
                   [&](HeadlessConsole& h) {
                       titles.push_back(codes(h.screen(), 8, 20, 59));
                       h.type_keys({key::kEscape});
                   },
                   [](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
    // Had a click left the program, the step that reads the title would not have run. The
    // assertion also guards titles[0] below.
    ASSERT_EQ(titles.size(), 1u) << "the dialog is still open after the clicks";
    EXPECT_NE(titles[0].find("Brisanje"), std::string::npos);
    EXPECT_EQ(people_on_disk().size(), 3u);
}

TEST_F(EntryMouseTest, AClickInAFieldPutsTheCursorThere) {
    struct Case {
        const char* what;
        int dialog_key;
        std::vector<int> before;  // typed before the click
        int row, column;
        int cursor_row, cursor_column;
    };
    // The date field covers columns 26 to 33 of row 13 as dd.mm.yy, with its points at 28 and 31,
    // so a click on a point lands one column further, on 29 or 32. A click outside a field leaves
    // the cursor where the dialog put it, at row 12, column 26.
    const Case cases[] = {
        {"the search field", 'p', {}, 12, 29, 12, 29},
        {"the search field's last cell", 'p', {}, 12, 56, 12, 56},
        {"the name field", 'd', {}, 12, 40, 12, 40},
        {"from the name field into the date field", 'd', {'A'}, 13, 30, 13, 30},
        {"on a fixed character of the date, to the next digit", 'd', {}, 13, 28, 13, 29},
        {"on the date's last fixed character", 'd', {}, 13, 31, 13, 32},
        {"from the date field back into the name field", 'd', {key::kEnter, '1'}, 12, 27, 12, 27},
        {"beside the field, nothing", 'd', {}, 12, 25, 12, 26},
        {"past the date field, nothing", 'd', {}, 13, 34, 12, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_people(3);
        console.type_keys(joined({c.dialog_key}, c.before));
        // No screen position is -1, so a step that never ran cannot pass for a cursor found in
        // place.
        int cursor_row = -1;
        int cursor_column = -1;
        run_and_leave({[&](HeadlessConsole& h) { h.type_keys({click(c.row, c.column)}); },
                       [&](HeadlessConsole& h) {
                           cursor_row = h.screen().cursor_row();
                           cursor_column = h.screen().cursor_column();
                           h.type_keys({key::kEscape});
                       },
                       [](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
        EXPECT_EQ(cursor_row, c.cursor_row);
        EXPECT_EQ(cursor_column, c.cursor_column);
    }
}

TEST_F(EntryMouseTest, AClickedFieldTakesWhatIsTypedThere) {
    write_people(3);
    // The name typed, then the date's first digit clicked and the date typed to its end.
    console.type_keys(joined(joined({'d'}, {'A', 'n', 'a', click(13, 26)}), {'1', '5', '0', '3', '9', '0'}));
    // One Esc is enough: the last digit adds the person and closes the dialog, so this wait is
    // already the menu's.
    run_and_leave({[](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
    const std::vector<Person> people = people_on_disk();
    ASSERT_EQ(people.size(), 4u);
    EXPECT_EQ(people.back(), (Person{"Ana", "1990-03-15"}));
}

TEST_F(EntryMouseTest, DuringAMessageAClickEndsTheWaitAndIsOneKey) {
    write_people(3);
    // A name already there: the message waits up to 3 seconds for a key.
    const std::string name = person_name(1);
    std::vector<int> typed{'d'};
    typed.insert(typed.end(), name.begin(), name.end());
    // 1 January is the birthday of person 0, while person 1 is born on 2 January, so it is the
    // name alone that repeats. The sixth digit completes the date and brings up the message
    // without another Enter.
    typed.insert(typed.end(), {key::kEnter, '0', '1', '0', '1', '5', '0'});
    console.type_keys(typed);
    HeadlessConsole::Clock::duration at_message{};
    HeadlessConsole::Clock::duration after_click{};
    int item_after = 0;
    std::vector<int> highlighted;
    run_and_leave({[&](HeadlessConsole& h) {
                       at_message = h.elapsed();
                       // On the date field, whose keys would move the menu's selection.
                       h.type_keys({click(13, 30)});
                   },
                   [&](HeadlessConsole& h) {
                       after_click = h.elapsed();
                       item_after = selected_item(h.screen());
                       highlighted = highlighted_rows(h.screen());
                       h.type_keys({key::kEscape});
                   }});
    // Equal times mean that the console's clock did not move between the two waits; a message that
    // ran its course would show up as a later time.
    EXPECT_EQ(after_click, at_message) << "the click ended the message's wait at once";
    // Dodaj is still selected and the first person still highlighted, so the click was used up by
    // the message and not passed on to the menu or the list.
    EXPECT_EQ(item_after, 2);
    EXPECT_EQ(highlighted, std::vector<int>{0});
    EXPECT_EQ(people_on_disk().size(), 3u);
}

}  // namespace
}  // namespace kalendici::entry
