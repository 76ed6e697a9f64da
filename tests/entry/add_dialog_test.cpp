/*
 * Drives the add dialog, DOD, on a headless console and checks what it draws, which messages and
 * tones it gives and which records it leaves in the file. A test opens a table, gives the console
 * its input as steps that run when the dialog waits for a key, and only then calls DOD, which
 * returns when the edit has ended. What is on screen during the edit can be checked only inside
 * those steps; the file and the list are checked afterwards. A visible cursor marks a wait in a
 * field, a hidden one a wait under a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/dialog_fixture.h"
#include "entry/dialogs.h"
#include "support/decoded_keys.h"

namespace kalendici::entry {
namespace {

using platform::HeadlessConsole;

// Both messages are in one-byte letters, } standing for ć, so size() is also their width in cells,
// which message_rows relies on.
constexpr std::string_view kNameExists = "Ime ve} postoji u bazi!";
constexpr std::string_view kInvalidDate = "Neispravan format datuma!";
// 17 + 9 + 18 = 44 characters, the full width of the window from column 18 to 61. Each row of
// kOpenWindow adds up to the same 44, so a changed text needs its padding changed with it.
const std::string kTitle = joined({std::string(17, ' '), "Dodavanje", std::string(18, ' ')});

// clang-format off
const std::vector<Cells> kOpenWindow = {
    {10, 18, kTitle, "W+/R"},
    {11, 18, joined({"\xCF", std::string(7, ' '), std::string(35, '\xCD'), "\xCA"}), "N/G"},
    {12, 18, "\xCF" "Ime  :" "\xCA", "N/G"},
    {12, 26, std::string(35, ' '), "N/W*"},
    {12, 61, "\xD1", "N/G"},
    {13, 18, "\xCF" "Datum:" "\xCA", "N/G"},
    {13, 26, "  .  .  ", "N/W*"},
    {13, 34, joined({"\xC2", std::string(26, '\xC4'), "\xCA"}), "N/G"},
    {14, 18, joined({"\xCE", std::string(7, '\xCD'), std::string(8, '\xD2'), std::string(27, '\xCD'), "\xCB"}), "N/G"},
};
// clang-format on

// The window above the message rows, without the fields, which show what was typed.
std::vector<Cells> decoration_above_message() {
    std::vector<Cells> decoration;
    // Row 14 is left out because it is the bottom edge only while the window is small; with a
    // message it becomes an inner row and the edge moves to row 16.
    for (const Cells& cells : kOpenWindow)
        if (cells.colour != "N/W*" && cells.row < 14) decoration.push_back(cells);
    return decoration;
}

// The two rows the window grows by, with the message centred on the second.
std::vector<Cells> message_rows(std::string_view message) {
    // For the date message of 25 characters first = (80 - 25) / 2 = 27 and after = 52, which gives
    // 8 blanks behind the left edge and 9 before the right one. The name message of 23 characters
    // starts at 28, as the division rounds down. 42 characters is the most that fits: with more,
    // first - 19 turns negative and the cast makes it a huge length.
    const int first = (80 - static_cast<int>(message.size())) / 2;
    const int after = first + static_cast<int>(message.size());
    return {
        {14, 18, joined({"\xCF", std::string(7, ' '), std::string(8, '\xC4'), std::string(27, ' '), "\xCA"}), "N/G"},
        {15, 18, joined({"\xCF", std::string(static_cast<std::size_t>(first - 19), ' ')}), "N/G"},
        {15, first, std::string(message), "R/G"},
        {15, after, joined({std::string(static_cast<std::size_t>(61 - after), ' '), "\xCA"}), "N/G"},
        {16, 18, joined({"\xCE", std::string(42, '\xCD'), "\xCB"}), "N/G"},
    };
}

class AddDialog : public DialogTest {
protected:
    // The user types one input after another at the waits in the fields; the text of each
    // message row shown meanwhile is collected, and its 3-second wait runs out.
    void run_dod(std::vector<std::string> inputs) {
        // One callback serves all the waits, so it must tell them apart: a hidden cursor means a
        // message is up, and false lets its wait run out; otherwise the next input is typed. The
        // lambda is mutable because next has to count on from call to call.
        console.on_idle([this, inputs = std::move(inputs), next = std::size_t{0}](HeadlessConsole& c) mutable {
            if (!c.screen().cursor_visible()) {
                messages.push_back(trimmed(codes(15, 19, 60)));
                return false;
            }
            if (next == inputs.size()) return false;
            c.type_text(inputs[next++]);
            return true;
        });
        DOD(*state);
    }

    static std::string trimmed(std::string text) {
        // A text of blanks only comes out empty: the first erase removes it whole, and in the
        // second npos + 1 is 0.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    std::vector<std::string> messages;
};

const std::vector<Person> kIvan = {{"Ivan Primjeric", "1969-05-31"}};
// Takes the list by value, so kIvan stays as it is for the other cases.
std::vector<Person> with(std::vector<Person> people, const Person& added) {
    people.push_back(added);
    return people;
}

// One run of the dialog and its outcome. Dates are typed as day, month and two-digit year, so
// 150390 is expected on disk as 1990-03-15. The sixth digit ends the edit without Enter, while a
// shorter date such as 3105 needs it.
struct AddCase {
    const char* what;
    std::vector<Person> people;
    std::vector<std::string> inputs;  // typed at each wait in the fields; "\r" is Enter
    std::vector<std::string_view> messages;
    // The whole file in record order, so a case also shows that the records already there were
    // left alone; a new person stands last.
    std::vector<Person> on_disk;
};
// Test names show what the case is about.
void PrintTo(const AddCase& tested, std::ostream* out) { *out << tested.what; }

// clang-format off
const AddCase kAddCases[] = {
    {"a new person is appended with the name capitalised", kIvan, {"ana horvat\r150390"}, {},
     with(kIvan, {"Ana Horvat", "1990-03-15"})},
    {"Esc adds nobody", kIvan, {"ana horvat\x1b"}, {}, kIvan},

    // The duplicate test: trimmed, upper-cased names compared whole.
    {"a name typed as stored is there already", kIvan, {"Ivan Primjeric\r010101"}, {kNameExists}, kIvan},
    {"a name differing in case is there already", kIvan, {"IVAN primjeric\r010101"}, {kNameExists}, kIvan},
    {"the 7-bit letters differ in case too", {{"[imi} ^uka", "1980-01-01"}}, {"{IMI] ~UKA\r010190"},
     {kNameExists}, {{"[imi} ^uka", "1980-01-01"}}},
    {"outer blanks do not count", kIvan, {"   Ivan Primjeric\r010101"}, {kNameExists}, kIvan},
    {"a name already there gives only that message, whatever the date", kIvan, {"ivan primjeric\r3102\r"},
     {kNameExists}, kIvan},
    {"interior blanks count", kIvan, {"Ivan  Primjeric\r010190"}, {}, with(kIvan, {"Ivan Primjeric", "1990-01-01"})},
    {"a beginning of a stored name is a new name", kIvan, {"Ivan\r010190"}, {}, with(kIvan, {"Ivan", "1990-01-01"})},
    {"a name that begins with a stored one is a new name", kIvan, {"Ivan Primjerick\r010190"}, {},
     with(kIvan, {"Ivan Primjerick", "1990-01-01"})},
    {"a blank name is taken while no record has one", kIvan, {"\r010190"}, {}, with(kIvan, {"", "1990-01-01"})},
    {"a blank name is there already when a record has one", {{"", "1980-01-01"}}, {"\r010190"}, {kNameExists},
     {{"", "1980-01-01"}}},

    // The date test, and the input again with both texts kept.
    {"31 February is refused, then the date is typed again", kIvan, {"marko\r310290", "280290"}, {kInvalidDate},
     with(kIvan, {"Marko", "1990-02-28"})},
    {"an untouched date field is refused", kIvan, {"marko\r\r", "010190"}, {kInvalidDate},
     with(kIvan, {"Marko", "1990-01-01"})},
    {"Esc after a refused date adds nobody", kIvan, {"marko\r\r", "\x1b"}, {kInvalidDate}, kIvan},
    {"every retry is checked again", kIvan, {"marko\r\r", "\r", "010190"}, {kInvalidDate, kInvalidDate},
     with(kIvan, {"Marko", "1990-01-01"})},

    // Two-digit years fall in the latest hundred years that put the date on or before today
    // (15 April 2026).
    {"a year that has passed this century", kIvan, {"marko\r150310"}, {}, with(kIvan, {"Marko", "2010-03-15"})},
    {"the current year", kIvan, {"marko\r150326"}, {}, with(kIvan, {"Marko", "2026-03-15"})},
    {"today in the current year", kIvan, {"marko\r150426"}, {}, with(kIvan, {"Marko", "2026-04-15"})},
    {"tomorrow in the current year is last century's", kIvan, {"marko\r160426"}, {},
     with(kIvan, {"Marko", "1926-04-16"})},
    {"a year still to come this century is last century's", kIvan, {"marko\r150327"}, {},
     with(kIvan, {"Marko", "1927-03-15"})},
    {"29 February 2000 is a valid date", kIvan, {"marko\r290200"}, {}, with(kIvan, {"Marko", "2000-02-29"})},
    {"29 February 1996 is a valid date", kIvan, {"marko\r290296"}, {}, with(kIvan, {"Marko", "1996-02-29"})},
    {"29 February 2025 is not", kIvan, {"marko\r290225", "\x1b"}, {kInvalidDate}, kIvan},
    {"a date without a year stands for that day in 1900", kIvan, {"marko\r3105\r"}, {},
     with(kIvan, {"Marko", "1900-05-31"})},
    {"29 February without a year is refused: 1900 is no leap year", kIvan, {"marko\r2902\r", "\x1b"},
     {kInvalidDate}, kIvan},

    // Typing into the last position of a field acts as Enter.
    {"a name of 35 characters goes on to the date field, a full date ends the edit", kIvan,
     {joined({std::string(35, 'a'), "010190"})}, {}, with(kIvan, {joined({"A", std::string(34, 'a')}), "1990-01-01"})},

    // The stored capitalisation.
    {"four words in capitals with leading blanks", kIvan, {"   IVAN MARKO PERO HORVAT\r010190"}, {},
     with(kIvan, {"Ivan Marko pero Horvat", "1990-01-01"})},
    {"the 7-bit letters are capitalised too", kIvan, {"^EDOMIR {ANTI]\r010190"}, {},
     with(kIvan, {"^edomir [anti}", "1990-01-01"})},
};
// clang-format on

class AddOutcomes : public AddDialog, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddOutcomes, LeaveTheFileAsExpected) {
    const AddCase& add = GetParam();
    open_table(add.people);
    run_dod(add.inputs);

    EXPECT_EQ(messages, std::vector<std::string>(add.messages.begin(), add.messages.end()));
    // One tone for each message and none otherwise, so a person added without trouble makes no
    // sound.
    ASSERT_EQ(console.tones().size(), add.messages.size());
    for (const HeadlessConsole::Tone& tone : console.tones()) EXPECT_EQ(tone.frequency, 60);
    EXPECT_EQ(people_on_disk(), add.on_disk);
    EXPECT_FALSE(console.screen().cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddOutcomes, ::testing::ValuesIn(kAddCases));

TEST_F(AddDialog, OpensItsWindowWithTheCursorInTheNameField) {
    open_table(kIvan);
    // Runs at the first wait, before any key, so the fields are still empty and the cursor is on
    // the first cell of the name field. The Esc is what lets DOD return.
    user({[this](HeadlessConsole& c) {
        expect_cells(kOpenWindow);
        EXPECT_TRUE(c.screen().cursor_visible());
        EXPECT_EQ(c.screen().cursor_row(), 12);
        EXPECT_EQ(c.screen().cursor_column(), 26);
        c.type_keys({platform::key::kEscape});
        return true;
    }});
    DOD(*state);
}

struct MessageCase {
    // Both inputs leave the date blank, yet a taken name is expected to give the name message: the
    // name is tested before the date.
    std::string typed;
    std::string_view message;
};

class AddMessages : public AddDialog, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(AddMessages, GrowTheWindowByTwoRows) {
    open_table(kIvan);
    // One step for each wait: the typing, the message, and the field again. The last is needed for
    // the refused date, which goes back to its field; in the cases above a taken name needs no key
    // after its message.
    user({[&](HeadlessConsole& c) {
              c.type_text(GetParam().typed);
              return true;
          },
          [&](HeadlessConsole& c) {
              expect_cells(message_rows(GetParam().message));
              expect_cells(decoration_above_message());
              EXPECT_FALSE(c.screen().cursor_visible());
              EXPECT_EQ(c.tones().size(), 1U);
              // A key ends the wait and is discarded.
              c.type_text("x");
              return true;
          },
          [](HeadlessConsole& c) {
              c.type_keys({platform::key::kEscape});
              return true;
          }});
    DOD(*state);
    EXPECT_EQ(people_on_disk(), kIvan);
}

INSTANTIATE_TEST_SUITE_P(Messages, AddMessages,
                         ::testing::Values(MessageCase{"Ivan Primjeric\r\r", kNameExists},
                                           MessageCase{"Marko\r\r", kInvalidDate}));

class AddMessageWait : public AddDialog, public ::testing::WithParamInterface<testing::KeyPress> {};

TEST_P(AddMessageWait, EndsAtOnceOnAKeyWithoutACode) {
    const testing::KeyPress& press = GetParam();
    open_table(kIvan);
    // The console's time when the message appeared. If the key were ignored, the wait would run
    // its 3 seconds and the next step would find a later time.
    platform::Console::Clock::duration message_shown{};
    user({[](HeadlessConsole& c) {
              c.type_text("Marko\r\r");
              return true;
          },
          [&](HeadlessConsole& c) {
              expect_cells(message_rows(kInvalidDate));
              message_shown = c.elapsed();
              c.type_keys(testing::decoded_keys(press.bytes));
              return true;
          },
          [&](HeadlessConsole& c) {
              EXPECT_EQ(c.elapsed(), message_shown) << "the 3-second wait ended on the key";
              EXPECT_EQ(c.screen().cursor_row(), 13) << "back in the date field";
              c.type_keys({platform::key::kEscape});
              return true;
          }});
    DOD(*state);
    EXPECT_EQ(people_on_disk(), kIvan);
}

// Named by index, since a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(KeysWithoutACode, AddMessageWait, ::testing::ValuesIn(testing::kKeysWithoutACode),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(AddDialog, AfterARefusedDateGoesOnInTheDateFieldWithBothTextsShown) {
    open_table(kIvan);
    std::vector<platform::Cell> below_window;
    user({[&](HeadlessConsole& c) {
              // Keeps the cells the window will grow over, in columns 17 to 64, a little wider
              // than the window's own 18 to 61. The last step compares them again, so shrinking
              // the window must bring back what was behind it.
              for (int row = 15; row <= 16; ++row)
                  for (int column = 17; column <= 64; ++column) below_window.push_back(c.screen().cell(row, column));
              c.type_text("Marko\r3102");
              // Four digits do not fill the date field, so Enter has to end it.
              c.type_keys({platform::key::kEnter});
              return true;
          },
          [](HeadlessConsole&) { return false; },
          [&](HeadlessConsole& c) {
              EXPECT_TRUE(c.screen().cursor_visible());
              EXPECT_EQ(c.screen().cursor_row(), 13);
              EXPECT_EQ(c.screen().cursor_column(), 26);
              std::vector<Cells> window = kOpenWindow;
              // Entries 3 and 6 of kOpenWindow are the name and date fields; an entry added before
              // them shifts these numbers. The name is padded to the field's 35 cells, and the
              // year left blank gives 31.02. with two blanks.
              window[3].codes = joined({"Marko", std::string(30, ' ')});
              window[6].codes = "31.02.  ";
              expect_cells(window);
              std::vector<platform::Cell> now;
              for (int row = 15; row <= 16; ++row)
                  for (int column = 17; column <= 64; ++column) now.push_back(c.screen().cell(row, column));
              EXPECT_EQ(now, below_window);
              c.type_keys({platform::key::kEscape});
              return true;
          }});
    DOD(*state);
}

TEST_F(AddDialog, ShowsTheNewPersonHighlightedOnTheFirstDataRow) {
    open_table({{"Ana", "1990-01-05"}, {"Branko", "1990-03-01"}, {"Cvita", "1990-12-24"}});
    // Starts from the far end, so the first row is highlighted afterwards only if DOD moves the
    // list.
    TB->GOBOTTOM();
    stabilize();
    user({[](HeadlessConsole& c) {
        c.type_text("dora\r010290");
        return true;
    }});
    DOD(*state);
    // The list runs by date: Ana 5 January, Dora 1 February, Branko 1 March. Dora comes to the top
    // data row, screen row 7, with Branko under her and Ana above the page.
    EXPECT_EQ(current_person(), (Person{"Dora", "1990-02-01"}));
    EXPECT_EQ(TB->current_row(), 0);
    EXPECT_NE(codes(7, 17, 64).find("Dora"), std::string::npos);
    EXPECT_NE(codes(8, 17, 64).find("Branko"), std::string::npos);
}

TEST_F(AddDialog, EscAndARefusedNameLeaveTheListAtItsFirstRecord) {
    for (const std::string typed : {"\x1b", "ana\r\r"}) {
        SCOPED_TRACE(typed);
        // Opened in the first pass only; neither input adds anyone, so the second pass goes on
        // with the same three. Branko was written first, but Ana leads the list by date.
        if (!table) open_table({{"Branko", "1990-03-01"}, {"Ana", "1990-01-05"}, {"Cvita", "1990-12-24"}});
        TB->GOBOTTOM();
        stabilize();
        // Types once in each pass; at the name message in the second pass it returns false and the
        // wait runs out.
        console.on_idle([typed, typed_once = false](HeadlessConsole& c) mutable {
            if (typed_once) return false;
            typed_once = true;
            c.type_text(typed);
            return true;
        });
        DOD(*state);
        EXPECT_EQ(current_person(), (Person{"Ana", "1990-01-05"}));
        EXPECT_EQ(TB->current_row(), 0);
    }
}

}  // namespace
}  // namespace kalendici::entry
