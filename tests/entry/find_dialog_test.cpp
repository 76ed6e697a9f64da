/*
 * Runs the name search POTRAGA on a headless console over a six-person table and checks the
 * highlighted person, the window's cells and the tones. Input reaches the dialog from handlers set
 * before the call, because POTRAGA returns only once its dialog is over; what must be seen while a
 * window is open is therefore checked inside a handler. Each test opens its table first. The
 * parameterised cases cover matching, and the single tests cover drawing, the message's wait and
 * the empty table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/dialog_fixture.h"
#include "entry/dialogs.h"

namespace kalendici::entry {
namespace {

using platform::HeadlessConsole;

// 14 blanks, 8 letters and 15 blanks make 37 columns, the window's full width from column 21 to
// 57.
const std::string kTitle = joined({std::string(14, ' '), "Tra`enje", std::string(15, ' ')});
constexpr std::string_view kNotFound = "Ime nije prona|eno u bazi!";

// Row 12 is split into three runs because the field's 35 cells have other colours than the border
// on either side.
const std::vector<Cells> kOpenWindow = {
    {10, 21, kTitle, "W+/R"}, {11, 21, joined({"\xCF", std::string(35, '\xCD'), "\xCA"}), "N/G"},
    {12, 21, "\xD1", "N/G"},  {12, 22, std::string(35, ' '), "N/W*"},
    {12, 57, "\xD1", "N/G"},  {13, 21, joined({"\xCE", std::string(35, '\xD2'), "\xCB"}), "N/G"},
};

// Compared with the open window, the border colour changes from N/G to N/W, and row 13 turns from
// the bottom edge into a divider, so the bottom moves down to row 15. The message's 26 characters
// fill columns 27 to 52, between the two runs of row 14. `typed` must not exceed 35 characters, or
// the padding length would wrap around.
std::vector<Cells> not_found_window(const std::string& typed) {
    return {
        {10, 21, kTitle, "W+/R"},
        {11, 21, joined({"\xCF", std::string(35, '\xCD'), "\xCA"}), "N/W"},
        {12, 21, "\xD1", "N/W"},
        {12, 22, joined({typed, std::string(35 - typed.size(), ' ')}), "N/W*"},
        {12, 57, "\xD1", "N/W"},
        {13, 21, joined({"\xCF", std::string(35, '\xC4'), "\xCA"}), "N/W"},
        {14, 21, joined({"\xCF", std::string(5, ' ')}), "N/W"},
        {14, 27, std::string(kNotFound), "R/W"},
        {14, 53, joined({std::string(4, ' '), "\xCA"}), "N/W"},
        {15, 21, joined({"\xCE", std::string(35, '\xCD'), "\xCB"}), "N/W"},
    };
}

// Record order differs from birthday order, and both from the alphabet.
const std::vector<Person> kPeople = {
    {"Ana Zec", "1980-10-10"},    {"Anita Bor", "1975-01-05"}, {"Branko Ban", "1990-01-01"},
    {"[imi} ^uka", "1985-06-06"}, {"Ana Zeci}", "1970-03-03"}, {"Marija Ana Kos", "1960-07-07"},
};

class FindDialog : public DialogTest {
protected:
    // Types `typed` in the search field; a not-found message's wait runs out.
    void run_potraga(const std::string& typed) {
        console.on_idle([this, typed, typed_once = false](HeadlessConsole& c) mutable {
            // The cursor shows while the field is edited and is hidden during the message, which
            // is how the two waits are told apart. This test comes first, since the message
            // appears after the text was typed.
            if (!c.screen().cursor_visible()) {
                not_found_shown = true;
                return false;
            }
            // The text goes in once only; a repeat would put a second search text into the same
            // field.
            if (typed_once) return false;
            typed_once = true;
            c.type_text(typed);
            return true;
        });
        POTRAGA(*state);
    }

    // Moves the highlight to the third row, on Ana Zeci}.
    void highlight_third_row() {
        TB->DOWN();
        stabilize();
        TB->DOWN();
        stabilize();
    }

    bool not_found_shown = false;
};

enum class Outcome { found, not_found, unchanged };

struct FindCase {
    const char* what;
    std::string typed;  // "\r" is Enter
    Outcome outcome;
    Person highlighted;
};
// Test names show what the case is about.
void PrintTo(const FindCase& tested, std::ostream* out) { *out << tested.what; }

// Defined ahead of kFindCases, which copies it during initialisation. A failed search ends on this
// person, not on the one highlighted before.
const Person kFirstInBirthdayOrder = {"Branko Ban", "1990-01-01"};
const Person kHighlightedBefore = {"Ana Zeci}", "1970-03-03"};

// Birthday order ignores the year: Branko 01-01, Anita 01-05, Ana Zeci} 03-03, [imi} 06-06, Marija
// 07-07, Ana Zec 10-10. So "an" gives Anita although Ana Zec is the first record, and "ana zec"
// gives Ana Zeci} although another name matches exactly.
const FindCase kFindCases[] = {
    {"the first letters, in any case, find the first match in birthday order",
     "aN\r",
     Outcome::found,
     {"Anita Bor", "1975-01-05"}},
    {"a whole name finds the first name that begins with it", "ana zec\r", Outcome::found, {"Ana Zeci}", "1970-03-03"}},
    {"the 7-bit letters match in any case", "{IMI] ~\r", Outcome::found, {"[imi} ^uka", "1985-06-06"}},
    {"leading and trailing blanks are ignored", "   mARIJA   \r", Outcome::found, {"Marija Ana Kos", "1960-07-07"}},
    {"a middle word is no beginning", "ana kos\r", Outcome::not_found, kFirstInBirthdayOrder},
    {"two blanks where the name has one do not match", "ana  zec\r", Outcome::not_found, kFirstInBirthdayOrder},
    {"a text longer than every name matches nobody", "ana zeci}x\r", Outcome::not_found, kFirstInBirthdayOrder},
    {"a full search field ends the edit", std::string(35, 'x'), Outcome::not_found, kFirstInBirthdayOrder},
    {"Esc leaves the highlight where it was", "ana\x1b", Outcome::unchanged, kHighlightedBefore},
    {"Enter on the untouched field leaves the highlight where it was", "\r", Outcome::unchanged, kHighlightedBefore},
    {"blanks alone leave the highlight where it was", "   \r", Outcome::unchanged, kHighlightedBefore},
};

class FindOutcomes : public FindDialog, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindOutcomes, LeaveTheHighlightedPerson) {
    const FindCase& find = GetParam();
    open_table(kPeople);
    highlight_third_row();
    // Starting away from the first row is what lets an unchanged highlight be told from one reset
    // by a failed search.
    ASSERT_EQ(current_person(), kHighlightedBefore);
    run_potraga(find.typed);

    EXPECT_EQ(not_found_shown, find.outcome == Outcome::not_found);
    EXPECT_EQ(console.tones().size(), find.outcome == Outcome::not_found ? 1U : 0U);
    EXPECT_EQ(current_person(), find.highlighted);
    // Rows count from 0. A match is placed on the top row, so the "ana zec" case, which finds the
    // person already highlighted, still shows a move from row 2 to 0.
    EXPECT_EQ(TB->current_row(), find.outcome == Outcome::unchanged ? 2 : 0);
    EXPECT_FALSE(console.screen().cursor_visible());
    EXPECT_EQ(people_on_disk(), kPeople);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindOutcomes, ::testing::ValuesIn(kFindCases));

TEST_F(FindDialog, OpensItsWindowWithTheCursorInTheField) {
    open_table(kPeople);
    user({[this](HeadlessConsole& c) {
        expect_cells(kOpenWindow);
        EXPECT_TRUE(c.screen().cursor_visible());
        EXPECT_EQ(c.screen().cursor_row(), 12);
        EXPECT_EQ(c.screen().cursor_column(), 22);
        // Without a key that ends the edit, POTRAGA would not return.
        c.type_keys({platform::key::kEscape});
        return true;
    }});
    POTRAGA(*state);
}

TEST_F(FindDialog, ShowsNotFoundInTheWindowDrawnAgain) {
    open_table(kPeople);
    user({[](HeadlessConsole& c) {
              c.type_text("zora\r");
              return true;
          },
          [this](HeadlessConsole& c) {
              expect_cells(not_found_window("zora"));
              EXPECT_EQ(c.tones().size(), 1U);
              return false;
          }});
    POTRAGA(*state);
    // The second step sends no key, so the message stays for its whole wait.
    EXPECT_GE(console.elapsed(), std::chrono::seconds(3));
}

TEST_F(FindDialog, AKeyEndsTheMessageAndIsDiscarded) {
    open_table(kPeople);
    highlight_third_row();
    user({[](HeadlessConsole& c) {
              c.type_text("zora\r");
              return true;
          },
          [](HeadlessConsole& c) {
              c.type_keys({platform::key::kDown});
              return true;
          }});
    POTRAGA(*state);
    EXPECT_LT(console.elapsed(), std::chrono::seconds(3));
    // The Down key that ended the message must not be left for the table to read, where it would
    // move the highlight off the first row.
    EXPECT_EQ(console.wait_key(1), platform::key::kNone);
    EXPECT_EQ(current_person(), kFirstInBirthdayOrder);
    EXPECT_EQ(TB->current_row(), 0);
}

TEST_F(FindDialog, FindsNobodyInAnEmptyTable) {
    open_table({});
    run_potraga("a\r");
    EXPECT_TRUE(not_found_shown);
    // With no record to fall back on, the table stays at its end after the message.
    EXPECT_TRUE(table->at_end());
}

}  // namespace
}  // namespace kalendici::entry
