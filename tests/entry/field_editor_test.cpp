/*
 * Runs a field editor over two string variables on a headless console and checks what scripted
 * keys do to them. A fixture puts both fields on one screen row, and a test then hands over its
 * keys before calling READ, or feeds them in whenever the console runs idle during READ. Results
 * are checked from several sides: the key that ended the edit, the variables, and the characters,
 * colours and cursor of the console's screen. Most key behaviour sits in one table of cases; the
 * separate tests cover what a table row cannot express.
 */
#include "entry/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/console/headless_console.h"
#include "toolkit/colour.h"

namespace kalendici::entry {
namespace {

namespace key = platform::key;
using platform::HeadlessConsole;

// The name takes columns 26 to 30 and the date 40 to 47, so columns 31 to 39 lie between them and
// must stay untouched.
constexpr int kRow = 12;
constexpr int kNameColumn = 26;
constexpr int kDateColumn = 40;

// A name field of 5 characters and a date field with the picture "99.99.99", as the add dialog
// defines them, over the variables `name` and `date`.
struct TwoFields {
    // Members are initialised in the order of their declaration, so the console and both strings
    // must stay above the editor, whose initialiser refers to them.
    HeadlessConsole console;
    std::string name;
    std::string date;
    // The names are registered in capitals, while GET below asks for "Ime_" and "datum_": the
    // lookup ignores case, but the underscore counts.
    FieldEditor editor{console, {{"IME_", name}, {"DATUM_", date}}};

    // GET receives no picture or width for the name, so the variable's own length makes the field
    // five wide; an initial name needs its padding blanks.
    explicit TwoFields(std::string initial_name = "     ", std::string initial_date = "  .  .  ")
        : name(std::move(initial_name)), date(std::move(initial_date)) {
        // Must come before the colours are set: with blinking off, the asterisk in "N/W*" selects
        // a bright background instead of blinking text.
        toolkit::SETBLINK(console, false);
        // GET is told no position and places its field at the cursor, so each GET needs its move
        // first; COLOR then applies to the field just added.
        console.screen().move_cursor(kRow, kNameColumn);
        editor.GET("Ime_");
        editor.COLOR("N/W*");
        console.screen().move_cursor(kRow, kDateColumn);
        editor.GET("datum_", "99.99.99");
        editor.COLOR("N/W*");
    }

    // Reads the screen cells and not the variables, so a test can notice when the two disagree.
    std::string shown(int column, int width) const {
        std::string text;
        for (int index = 0; index < width; ++index)
            text.push_back(static_cast<char>(console.screen().cell(kRow, column + index).code));
        return text;
    }
};

struct EditCase {
    const char* what;
    std::string initial_name;
    std::string initial_date;
    std::vector<int> keys;
    std::string name;
    std::string date;
    // What READ must return; a plain character such as '0' when typing into the last position of
    // the last field ended the edit.
    int ending_key;
};

// Going through unsigned char keeps a byte such as 0x84 at 132; a signed char would make it a
// negative key code.
std::vector<int> typed(std::string_view text) {
    std::vector<int> keys;
    for (const unsigned char byte : text) keys.push_back(byte);
    return keys;
}
// Marks each byte as pasted, which lets the editor treat it as text only: it fills the current
// field but neither moves on to the next one nor ends the edit.
std::vector<int> pasted(std::string_view text) {
    std::vector<int> keys;
    for (const unsigned char byte : text) keys.push_back(key::pasted(byte));
    return keys;
}
// Joins key sequences so that a case reads in the order of its keystrokes; `left` is taken by
// value, so the operands stay unchanged.
std::vector<int> operator+(std::vector<int> left, const std::vector<int>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Dots are stepped over and bound every shift: inserting 9 at the start of 12.34.56 gives
// 91.34.56, the 2 dropping out at the dot. After a paste that fills a field, the cursor stays on
// the last position. Thus pasting "Abcdefg" leaves "Abcde", a typed X replaces the e and goes on
// to the date, and 1 lands there. Likewise the paste "12.05.1980. x" fills 12.05.19, and the typed
// 9 overwrites the final 9 and ends the edit.
const EditCase kEditCases[] = {
    {"typing overwrites, Enter goes on, Enter on the last field ends", "abc  ", "  .  .  ",
     typed("X") + std::vector{key::kEnter, key::kEnter}, "Xbc  ", "  .  .  ", key::kEnter},
    {"typing into the last position of the first field goes on to the next", "     ", "  .  .  ",
     typed("Abcde12") + std::vector{key::kEnter}, "Abcde", "12.  .  ", key::kEnter},
    {"typing into the last position of the last field ends the edit", "     ", "  .  .  ",
     std::vector{key::kEnter} + typed("150310"), "     ", "15.03.10", '0'},
    {"the date picture takes digits only and passes over the dots", "     ", "  .  .  ",
     std::vector{key::kEnter} + typed("a1-2/3") + std::vector{key::kEnter}, "     ", "12.3 .  ", key::kEnter},
    {"the picture's dots stay whatever the variable held", "     ", "12345678", std::vector{key::kEscape}, "     ",
     "12.45.78", key::kEscape},
    {"Ins switches to inserting, which pushes the rest right", "abc  ", "  .  .  ",
     std::vector{key::kInsert} + typed("X") + std::vector{key::kEscape}, "Xabc ", "  .  .  ", key::kEscape},
    {"inserting in the date field shifts only up to the next dot", "     ", "12.34.56",
     std::vector{key::kDown, key::kInsert} + typed("9") + std::vector{key::kEscape}, "     ", "91.34.56", key::kEscape},
    {"Right moves on, Left back, Home to the start", "abc  ", "  .  .  ",
     std::vector{key::kRight, key::kRight, key::kLeft} + typed("X") + std::vector{key::kHome} + typed("Y") +
         std::vector{key::kEscape},
     "YXc  ", "  .  .  ", key::kEscape},
    {"Left at the start and Right at the end stay in the field", "abc  ", "  .  .  ",
     std::vector{key::kLeft} + typed("X") +
         std::vector{key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight} + typed("Y") +
         std::vector{key::kEscape},
     "Xbc Y", "  .  .  ", key::kEscape},
    {"End goes just past the last character that is not blank", "ab   ", "  .  .  ",
     std::vector{key::kEnd} + typed("X") + std::vector{key::kEscape}, "abX  ", "  .  .  ", key::kEscape},
    {"End on a full field goes to its last position", "abcde", "  .  .  ",
     std::vector{key::kEnd} + typed("X") + std::vector{key::kEnter}, "abcdX", "  .  .  ", key::kEnter},
    {"Backspace takes out the character left of the cursor", "abc  ", "  .  .  ",
     std::vector{key::kRight, key::kBackspace, key::kBackspace} + typed("X") + std::vector{key::kEscape}, "Xc   ",
     "  .  .  ", key::kEscape},
    {"Del takes out the character at the cursor", "abc  ", "  .  .  ",
     std::vector{key::kRight, key::kDelete, key::kEscape}, "ac   ", "  .  .  ", key::kEscape},
    {"Del in the date field shifts only up to the next dot", "     ", "12.34.56",
     std::vector{key::kDown, key::kDelete, key::kEscape}, "     ", "2 .34.56", key::kEscape},
    {"Backspace passes back over a dot", "     ", "12.34.56",
     std::vector{key::kDown, key::kRight, key::kRight, key::kBackspace, key::kEscape}, "     ", "1 .34.56",
     key::kEscape},
    {"Up goes back to the previous field, at its start", "abc  ", "  .  .  ",
     std::vector{key::kDown, key::kUp} + typed("X") + std::vector{key::kEscape}, "Xbc  ", "  .  .  ", key::kEscape},
    {"Up on the first field stays there", "abc  ", "  .  .  ",
     std::vector{key::kUp} + typed("X") + std::vector{key::kEscape}, "Xbc  ", "  .  .  ", key::kEscape},
    {"Down and Tab on the last field stay there", "     ", "  .  .  ",
     std::vector{key::kTab, key::kDown, key::kDown} + typed("9") + std::vector{key::kEscape}, "     ", "9 .  .  ",
     key::kEscape},
    {"PgUp ends the edit", "     ", "  .  .  ", std::vector{key::kPageUp}, "     ", "  .  .  ", key::kPageUp},
    {"PgDn ends the edit", "     ", "  .  .  ", std::vector{key::kPageDown}, "     ", "  .  .  ", key::kPageDown},
    {"Esc ends the edit at once, the variables holding what was typed", "     ", "  .  .  ",
     typed("ab") + std::vector{key::kEscape}, "ab   ", "  .  .  ", key::kEscape},
    {"other control keys do nothing", "     ", "  .  .  ",
     std::vector{2, 11, 0x7F} + typed("a") + std::vector{key::kEscape}, "a    ", "  .  .  ", key::kEscape},
    {"keys without a code do nothing", "     ", "  .  .  ",
     std::vector{key::kUnlisted, key::kUnlisted} + typed("a") + std::vector{key::kDown, key::kUnlisted} + typed("1") +
         std::vector{key::kEscape},
     "a    ", "1 .  .  ", key::kEscape},
    {"the 7-bit Croatian letters and bytes above 0x7F are typed like others", "     ", "  .  .  ",
     typed("{}\x84") + std::vector{key::kEscape}, "{}\x84  ", "  .  .  ", key::kEscape},
    {"a paste fills the field and stops at its end; the rest is dropped", "     ", "  .  .  ",
     pasted("Abcdefg12") + std::vector{key::kEscape}, "Abcde", "  .  .  ", key::kEscape},
    {"after a paste the typed keys keep their meaning", "     ", "  .  .  ",
     pasted("Abcdefg") + typed("X1") + std::vector{key::kEscape}, "AbcdX", "1 .  .  ", key::kEscape},
    {"a paste is text only: its digits, blanks and dots never end the date", "     ", "  .  .  ",
     std::vector{key::kEnter} + pasted("12.05.1980. x") + typed("9"), "     ", "12.05.19", '9'},
    {"a paste that lies in the buffer when the edit ends is dropped", "     ", "  .  .  ",
     typed("a") + std::vector{key::kEscape} + pasted("bc"), "a    ", "  .  .  ", key::kEscape},
};

class FieldEditorEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditorEdits, LeavesTheVariablesAsShownAndAnswersTheEndingKey) {
    const EditCase& edit = GetParam();
    TwoFields fields(edit.initial_name, edit.initial_date);
    fields.console.type_keys(edit.keys);

    // All keys are queued beforehand and READ runs until one of them ends the edit, so each case
    // needs such a key.
    EXPECT_EQ(fields.editor.READ(), edit.ending_key);
    EXPECT_EQ(fields.console.last_key(), edit.ending_key);
    EXPECT_EQ(fields.name, edit.name);
    EXPECT_EQ(fields.date, edit.date);
    // The screen must show the same text as the variables, padding blanks and picture dots
    // included.
    EXPECT_EQ(fields.shown(kNameColumn, 5), edit.name);
    EXPECT_EQ(fields.shown(kDateColumn, 8), edit.date);
}

// Each case becomes a test of its own, named by its index in the table, so a case inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Keys, FieldEditorEdits, ::testing::ValuesIn(kEditCases));

TEST(FieldEditor, ShowsEachFieldInItsColourAtOnce) {
    TwoFields fields("ab   ");
    // Worked out through the same console, because the meaning of the asterisk depends on its
    // blink setting.
    const std::uint8_t field_colour = toolkit::output_colour(fields.console, "N/W*").attribute();
    // READ has not been called: GET and COLOR alone must have drawn the fields.
    EXPECT_EQ(fields.shown(kNameColumn, 5), "ab   ");
    EXPECT_EQ(fields.shown(kDateColumn, 8), "  .  .  ");
    for (int column = kNameColumn; column < kNameColumn + 5; ++column)
        EXPECT_EQ(fields.console.screen().cell(kRow, column).attribute, field_colour) << column;
    for (int column = kDateColumn; column < kDateColumn + 8; ++column)
        EXPECT_EQ(fields.console.screen().cell(kRow, column).attribute, field_colour) << column;
}

// The expected columns show the dots being skipped: "15" fills offsets 0 and 1 and the cursor
// lands on 3, past the dot at 2. Backspace from offset 3 goes back over that dot to 1.
TEST(FieldEditor, KeepsTheCursorAtTheEditingPosition) {
    TwoFields fields;
    // Each step: the keys typed, then the cursor column while the editor waits again.
    const std::vector<std::pair<std::vector<int>, int>> steps = {
        {{}, kNameColumn},
        {typed("ab"), kNameColumn + 2},
        {{key::kEnd}, kNameColumn + 2},
        {{key::kHome}, kNameColumn},
        {{key::kEnter}, kDateColumn},
        {typed("15"), kDateColumn + 3},
        {typed("0"), kDateColumn + 4},
        {typed("3"), kDateColumn + 6},
        {{key::kLeft}, kDateColumn + 4},
        {{key::kBackspace}, kDateColumn + 3},
        {{key::kBackspace}, kDateColumn + 1},
    };
    std::size_t step = 0;
    // Each idle call first checks the cursor left by the previous keys, then types the next step's
    // keys. The first step therefore has none and checks the starting position.
    fields.console.on_idle([&](HeadlessConsole& console) {
        if (step < steps.size()) {
            EXPECT_EQ(console.screen().cursor_row(), kRow) << step;
            EXPECT_EQ(console.screen().cursor_column(), steps[step].second) << step;
            ++step;
        }
        // `step` has already advanced here, so these are the keys whose effect the next call
        // checks; after the last step Esc ends the edit.
        console.type_keys(step < steps.size() ? steps[step].first : std::vector{key::kEscape});
        return true;
    });
    fields.editor.READ();
    // Without this, an edit that ended early would pass with its remaining steps unchecked.
    EXPECT_EQ(step, steps.size());
}

TEST(FieldEditor, TakesTheTypeAheadKeysLikeTypedOnes) {
    TwoFields fields;
    // The carriage return acts as Enter, so "ab" goes into the name and "12" into the date. These
    // keys must be taken before the Enter typed below, which then ends the edit on the last field.
    fields.console.queue_keys("ab\r12");
    fields.console.type_keys({key::kEnter});
    EXPECT_EQ(fields.editor.READ(), key::kEnter);
    EXPECT_EQ(fields.name, "ab   ");
    EXPECT_EQ(fields.date, "12.  .  ");
}

TEST(FieldEditor, WritesNothingOutsideItsFieldsAndLeavesTheCursorVisibilityAlone) {
    // Both states are tried, since an editor that forced the cursor on or off would still pass
    // with one of them.
    for (const bool visible : {false, true}) {
        TwoFields fields;
        fields.console.screen().set_cursor_visible(visible);
        // A copy, taken once the fields are drawn and the visibility is set, so that the
        // comparison sees only what READ changes.
        const platform::ScreenModel before = fields.console.screen();
        // Ins is pressed in both fields, so any sign of the insert mode drawn elsewhere on the
        // screen would be noticed.
        fields.console.type_keys(typed("ab") + std::vector{key::kInsert, key::kLeft, key::kEnter, key::kInsert} +
                                 typed("1") + std::vector{key::kPageDown});
        fields.editor.READ();
        const platform::ScreenModel& after = fields.console.screen();
        EXPECT_EQ(after.cursor_visible(), visible);
        for (int row = 0; row < platform::kRows; ++row)
            for (int column = 0; column < platform::kColumns; ++column) {
                const bool in_field = row == kRow && ((column >= kNameColumn && column < kNameColumn + 5) ||
                                                      (column >= kDateColumn && column < kDateColumn + 8));
                if (!in_field) {
                    EXPECT_EQ(after.cell(row, column), before.cell(row, column)) << row << "," << column;
                }
            }
    }
}

TEST(FieldEditor, EmptiedListEditsNothing) {
    TwoFields fields;
    fields.editor.CLEAR();
    fields.console.type_keys(typed("x"));
    // With no fields left, READ answers kNone at once and takes no key; the x is still there for
    // the next wait.
    EXPECT_EQ(fields.editor.READ(), key::kNone);
    EXPECT_EQ(fields.console.wait_key(0), 'x');
    EXPECT_EQ(fields.name, "     ");
}

TEST(FieldEditor, RefusesAVariableItDoesNotKnow) {
    TwoFields fields;
    // "Ime" lacks the underscore of the registered name, so it matches neither variable, and GET
    // throws instead of adding a field.
    EXPECT_THROW(fields.editor.GET("Ime"), std::logic_error);
}

}  // namespace
}  // namespace kalendici::entry
