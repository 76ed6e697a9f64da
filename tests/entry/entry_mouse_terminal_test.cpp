// The mouse in the entry mode on a real terminal: the built program in a pseudo-terminal,
// whose emulator (libvterm) makes the mouse reports in the form the program asked for. Clicks
// on the menu's items, a list row, a dialog's button and a field, and the wheel, do what the
// keys they stand for do; the terminal is given back without mouse reports; and nothing the
// program sends takes the terminal's own selection with Shift away.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "entry/entry_mode_fixture.h"
#include "entry/people_on_disk.h"
#include "support/program_end.h"
#include "support/pty_session.h"

namespace kalendici::entry {
namespace {

using platform::PtySession;

constexpr int kMenuRow = 21;
// A cell inside each menu item: Pronađi, Dodaj, Obriši, Izlaz.
constexpr int kItemCells[] = {20, 34, 45, 57};
constexpr int kButtonRow = 14;
constexpr int kYesColumn = 34;
constexpr int kNameRow = 11;

bool shows(const PtySession& session, int row, const std::string& text) {
    return session.screen().row_text(row).find(text) != std::string::npos;
}

// The DEC private modes the program set or reset, by number.
std::set<int> private_modes(const std::string& output) {
    static const std::regex mode("\x1b\\[\\?([0-9;]+)[hl]");
    std::set<int> modes;
    for (auto match = std::sregex_iterator(output.begin(), output.end(), mode); match != std::sregex_iterator();
         ++match) {
        const std::string numbers = (*match)[1];
        for (std::size_t at = 0; at < numbers.size();) {
            const std::size_t end = numbers.find(';', at);
            modes.insert(std::stoi(numbers.substr(at, end - at)));
            at = end == std::string::npos ? numbers.size() : end + 1;
        }
    }
    return modes;
}

class EntryMouseTerminal : public EntryModeTest {
protected:
    void SetUp() override { write_people(15); }

    // Leaves with a click on Izlaz and checks that the terminal is as it was found.
    static void leave_by_click(PtySession& session) {
        session.click(kMenuRow, kItemCells[3]);
        EXPECT_TRUE(testing::ended_with_status(session.wait_end(), 0));
        EXPECT_FALSE(session.screen().mouse_reporting());
        EXPECT_FALSE(session.screen().alternate_screen());
        EXPECT_EQ(session.unread_input(), "");
    }
};

TEST_F(EntryMouseTerminal, AClickOnEachMenuItemOpensItsDialog) {
    struct Item {
        int column;
        int title_row;
        const char* title;
    };
    for (const Item& item : {Item{kItemCells[0], 10, "Tra\u017eenje"}, Item{kItemCells[1], 10, "Dodavanje"},
                             Item{kItemCells[2], 8, "Brisanje"}}) {
        SCOPED_TRACE(item.title);
        PtySession session(KALENDICI_PROGRAM, {"/U"});
        ASSERT_TRUE(session.wait_for_text("Unos imena"));
        EXPECT_TRUE(session.screen().mouse_reporting());
        session.click(kMenuRow, item.column);
        ASSERT_TRUE(session.wait_until([&] { return shows(session, item.title_row, item.title); }));
        session.type("\x1b");
        ASSERT_TRUE(session.wait_until([&] { return !shows(session, item.title_row, item.title); }));
        leave_by_click(session);
    }
}

TEST_F(EntryMouseTerminal, AClickOnARowAndOnDaDeletesThatPerson) {
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    session.click(kFirstDataRow + 5, 30);
    session.click(kMenuRow, kItemCells[2]);
    ASSERT_TRUE(session.wait_until([&] { return shows(session, kNameRow, person_name(5)); }))
        << session.screen().row_text(kNameRow);
    session.click(kButtonRow, kYesColumn);
    ASSERT_TRUE(session.wait_until([] { return people_on_disk().size() == 14; }));
    for (const Person& person : people_on_disk()) EXPECT_NE(person.name, person_name(5));
    leave_by_click(session);
}

TEST_F(EntryMouseTerminal, TheWheelMovesTheHighlightThreeRowsANotch) {
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    session.wheel(10, 30, false);
    session.wheel(10, 30, false);
    session.wheel(10, 30, true);
    session.type("b");
    ASSERT_TRUE(session.wait_until([&] { return shows(session, kNameRow, person_name(3)); }))
        << session.screen().row_text(kNameRow);
    session.type("n");
    ASSERT_TRUE(session.wait_until([&] { return !shows(session, 8, "Brisanje"); }));
    leave_by_click(session);
}

TEST_F(EntryMouseTerminal, AClickedFieldTakesWhatIsTypedThere) {
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    session.click(kMenuRow, kItemCells[1]);
    ASSERT_TRUE(session.wait_for_text("Dodavanje"));
    session.type("Ana");
    // The date's first digit, then the date typed to its end, which adds the person.
    session.click(13, 26);
    session.type("150390");
    ASSERT_TRUE(session.wait_until([] { return people_on_disk().size() == 16; }));
    EXPECT_EQ(people_on_disk().back(), (Person{"Ana", "1990-03-15"}));
    leave_by_click(session);
}

TEST_F(EntryMouseTerminal, OnlyButtonReportsAreAskedForSoShiftKeepsTheTerminalsSelection) {
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    session.type("d");
    ASSERT_TRUE(session.wait_for_text("Dodavanje"));
    session.type("\x1b");
    leave_by_click(session);
    // Button reports in the SGR form; never motion (1002, 1003), another form (1005, 1015), nor
    // anything that would take Shift for the program (xterm's CSI > Ps s).
    std::set<int> mouse_modes;
    for (const int mode : private_modes(session.output()))
        if (mode >= 1000 && mode <= 1016) mouse_modes.insert(mode);
    EXPECT_EQ(mouse_modes, (std::set<int>{1000, 1006}));
    EXPECT_EQ(session.output().find("\x1b[>"), std::string::npos);
}

}  // namespace
}  // namespace kalendici::entry
