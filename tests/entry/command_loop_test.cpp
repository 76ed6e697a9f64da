// The command loop: which keys leave, move the menu selection, open the dialogs or move the
// list, and that a key typed while the list is being drawn is acted on at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/entry_mode_fixture.h"

namespace kalendici::entry {
namespace {

using platform::HeadlessConsole;
using platform::ScreenModel;

using CommandLoopTest = EntryModeTest;

TEST_F(CommandLoopTest, EscAndILeaveFromEveryItemEnterOnlyFromTheLast) {
    struct Case {
        std::vector<int> to_item;
        int key;
        bool leaves;
    };
    // Sixteen cases: from each of the four items, three keys that must leave and Enter, which
    // leaves on item 4 and opens a dialog on the others.
    std::vector<Case> cases;
    for (int item = 1; item <= 4; ++item) {
        // The selection starts on item 1, so an item is reached with one press of Right fewer than
        // its number.
        const std::vector<int> to_item = repeated(key::kRight, item - 1);
        for (const int leaving : {key::kEscape, int{'I'}, int{'i'}}) cases.push_back({to_item, leaving, true});
        cases.push_back({to_item, key::kEnter, item == 4});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " after " + std::to_string(c.to_item.size()) + " x Right");
        write_people(3);
        console.type_keys(joined(c.to_item, {c.key}));
        // Set by the first step, which runs only if something still waits for a key once the typed
        // ones are used up. It stays false when the last key left the loop.
        bool waited_again = false;
        // A key that does not leave opens a dialog, which the second Esc leaves with the loop.
        run({[&](HeadlessConsole& h) {
                 waited_again = true;
                 h.type_keys({key::kEscape});
             },
             [](HeadlessConsole& h) { h.type_keys({key::kEscape}); }});
        EXPECT_EQ(waited_again, !c.leaves);
    }
}

TEST_F(CommandLoopTest, ArrowsMoveTheSelectionAndWrapAround) {
    struct Case {
        std::vector<int> keys;
        int item;
    };
    // With four items, Right four times comes back to item 1, and Left from item 1 goes to 4.
    const Case cases[] = {
        {{}, 1},
        {{key::kRight}, 2},
        {repeated(key::kRight, 3), 4},
        {repeated(key::kRight, 4), 1},
        {{key::kLeft}, 4},
        {{key::kLeft, key::kLeft}, 3},
        {{key::kRight, key::kLeft}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        write_people(3);
        EXPECT_EQ(selected_item(screen_after(c.keys)), c.item);
    }
}

TEST_F(CommandLoopTest, HotLettersAndEnterOpenTheirDialogWithTheItemSelected) {
    struct Case {
        std::vector<int> keys;
        int item;
        // The Brisanje window opens higher than the other two, with its title on row 8 and not 10.
        int title_row;
        std::string title;
    };
    // From item 4 the letters select their item whatever was selected before.
    const Case cases[] = {
        {{key::kLeft, 'p'}, 1, 10, "Tra`enje"},
        {{key::kLeft, 'P'}, 1, 10, "Tra`enje"},
        {{key::kLeft, 'd'}, 2, 10, "Dodavanje"},
        {{key::kLeft, 'D'}, 2, 10, "Dodavanje"},
        {{key::kLeft, 'b'}, 3, 8, "Brisanje"},
        {{key::kLeft, 'B'}, 3, 8, "Brisanje"},
        {{key::kEnter}, 1, 10, "Tra`enje"},
        {{key::kRight, key::kEnter}, 2, 10, "Dodavanje"},
        {{key::kRight, key::kRight, key::kEnter}, 3, 8, "Brisanje"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        write_people(3);
        console.type_keys(c.keys);
        std::string title;
        int item_in_dialog = 0;
        int item_after = 0;
        // The first step sees the dialog, and its Esc closes that alone; the second runs back in
        // the loop, and its Esc leaves. The selection is read in both, as the item must be marked
        // while its dialog is open and stay marked afterwards.
        run({[&](HeadlessConsole& h) {
                 title = codes(h.screen(), c.title_row, 0, 79);
                 item_in_dialog = selected_item(h.screen());
                 h.type_keys({key::kEscape});
             },
             [&](HeadlessConsole& h) {
                 item_after = selected_item(h.screen());
                 h.type_keys({key::kEscape});
             }});
        EXPECT_NE(title.find(c.title), std::string::npos) << title;
        EXPECT_EQ(item_in_dialog, c.item);
        EXPECT_EQ(item_after, c.item);
    }
}

TEST_F(CommandLoopTest, OtherLettersAndKeysWithoutACodeDoNothing) {
    // More people than the 12 rows of the page, so a key that moved the list would show in the
    // cells.
    write_people(40);
    const ScreenModel untouched = screen_after({});
    const std::vector<int> others{'a', 'x', 'Q', 'z', 'N', 'n', '0', ' ', platform::key::kUnlisted};
    for (const int letter : others) {
        SCOPED_TRACE(letter);
        EXPECT_TRUE(testing::same_cells(untouched, screen_after({letter, letter})));
    }
}

TEST_F(CommandLoopTest, MovementKeysLandNearBothEnds) {
    struct Case {
        int people;
        std::vector<int> keys;
        // Zero-based number of the person on the top data row; with highlighted_row added it gives
        // the current person.
        int first_shown;
        int highlighted_row;
    };
    const int up = key::kUp, down = key::kDown, home = key::kHome, end = key::kEnd;
    const int page_up = key::kPageUp, page_down = key::kPageDown;
    // The page has 12 rows and stops at the last person: End among 40 shows 28 to 39 with row 11
    // marked. Three PageDowns reach person 36, but the page is held at 28, so the mark goes to row
    // 36 - 28 = 8; a fourth reaches 39. Repeated PageUp from the end goes through persons 39, 27,
    // 15, 3 and 0.
    const Case cases[] = {
        {40, {}, 0, 0},
        {40, {up}, 0, 0},
        {40, {page_up}, 0, 0},
        {40, {home}, 0, 0},
        {40, {down, down, down}, 0, 3},
        {40, repeated(down, 12), 1, 11},
        {40, joined(repeated(down, 13), {up}), 2, 10},
        {40, {end}, 28, 11},
        {40, {end, down}, 28, 11},
        {40, {end, page_down}, 28, 11},
        {40, {end, home}, 0, 0},
        {40, joined({end}, repeated(up, 12)), 27, 0},
        {40, {page_down}, 12, 0},
        {40, {page_down, page_down}, 24, 0},
        {40, repeated(page_down, 3), 28, 8},
        {40, repeated(page_down, 4), 28, 11},
        {40, repeated(page_down, 5), 28, 11},
        {40, {end, page_up}, 16, 11},
        {40, {end, page_up, page_up}, 4, 11},
        {40, {end, page_up, page_up, page_up}, 0, 3},
        {40, {end, page_up, page_up, page_up, page_up}, 0, 0},
        {40, {down, down, down, page_up}, 0, 0},
        {13, {end}, 1, 11},
        {13, {page_down}, 1, 11},
        {12, {end}, 0, 11},
        {5, {end}, 0, 4},
        {5, {page_down}, 0, 4},
        {5, {end, down}, 0, 4},
        {5, {end, page_up}, 0, 0},
        {1, {down, up, end, page_down, page_up}, 0, 0},
        {0, {down, end, page_down}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.people) + " people, keys " + ::testing::PrintToString(c.keys));
        write_people(c.people);
        const ScreenModel screen = screen_after(c.keys);
        EXPECT_EQ(shown_people(screen), page_from(c.first_shown, c.people));
        // An empty table has no record to mark, so no row may be highlighted.
        EXPECT_EQ(highlighted_rows(screen), c.people == 0 ? std::vector<int>{} : std::vector<int>{c.highlighted_row});
    }
}

TEST_F(CommandLoopTest, DialogActsOnTheHighlightedPerson) {
    struct Case {
        std::vector<int> keys;
        int person;
    };
    // PageDown goes from person 0 to 12 and Up back to 11, so the last case tells the highlighted
    // person from the first one on the page.
    const Case cases[] = {
        {{'b'}, 0},
        {{key::kDown, key::kDown, key::kDown, 'b'}, 3},
        {{key::kEnd, 'b'}, 39},
        {{key::kPageDown, key::kUp, 'b'}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        write_people(40);
        const ScreenModel screen = screen_after(c.keys);
        // The dialog is still open when the screen is taken, and its row 11 names the person it
        // acts on.
        EXPECT_NE(codes(screen, 11, 20, 59).find(person_name(c.person)), std::string::npos)
            << codes(screen, 11, 20, 59);
    }
}

TEST_F(CommandLoopTest, KeyTypedWhileTheListIsDrawnIsActedOnAtOnce) {
    write_people(40);
    // The key is there before the loop starts. If it were acted on only after the last row was
    // drawn, list_unfinished would stay false.
    console.queue_keys("p");
    // Both flags start false, so a step that did not run fails the test as well.
    bool list_unfinished = false;
    bool list_finished_after = false;
    run({[&](HeadlessConsole& h) {
             // The find dialog is open over a list whose data rows are not drawn yet: the
             // window's own grey still shows where the first row goes.
             list_unfinished = h.screen().cell(kFirstDataRow, kListLeft).attribute == kGreyOnGrey;
             h.type_keys({key::kEscape});
         },
         [&](HeadlessConsole& h) {
             // Once Esc has closed the dialog, the loop must draw the rest before it waits again:
             // persons 0 to 11, a full page.
             list_finished_after = shown_people(h.screen()) == std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
             h.type_keys({key::kEscape});
         }});
    EXPECT_TRUE(list_unfinished);
    EXPECT_TRUE(list_finished_after);
}

}  // namespace
}  // namespace kalendici::entry
