// The entry screen as UNOS draws it: the window cell by cell, the menu bar with each item
// selected, the list for tables of several sizes, and the screen given back on leaving.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "entry/entry_mode_fixture.h"
#include "entry/menu_bar.h"
#include "platform/table/dbf_table.h"
#include "support/birthday_file.h"
#include "support/table_files.h"
#include "toolkit/colour.h"

namespace kalendici::entry {
namespace {

using platform::Cell;
using platform::ScreenModel;

// The screen the entry mode must show, painted from the layout's description alone.
class ExpectedScreen {
public:
    // Starts as the blank grey-on-black screen that surrounds the window, so a stray cell drawn
    // outside the window counts as a difference too.
    ExpectedScreen() {
        for (auto& row : cells_) row.fill(Cell{' ', kGreyOnBlack});
    }

    // Paints over whatever is there, so the order of calls decides what remains. Nothing is
    // clipped: column + count must not exceed platform::kColumns.
    void run(int row, int column, std::uint8_t code, int count, std::uint8_t attribute) {
        for (int index = 0; index < count; ++index) cells_[row][column + index] = Cell{code, attribute};
    }
    // Each byte goes in as a screen code, without any conversion. The cast keeps codes above 0x7F
    // from turning negative where char is signed.
    void text(int row, int column, std::string_view text, std::uint8_t attribute) {
        for (std::size_t index = 0; index < text.size(); ++index)
            cells_[row][column + static_cast<int>(index)] = Cell{static_cast<std::uint8_t>(text[index]), attribute};
    }
    Cell cell(int row, int column) const { return cells_[row][column]; }

private:
    std::array<std::array<Cell, platform::kColumns>, platform::kRows> cells_;
};

// Rows first_row..last_row, `count` times `code` from `column` on.
struct Piece {
    int first_row, last_row, column;
    std::uint8_t code;
    int count;
    std::uint8_t attribute;
};

// The window, its title panel and the list's frame, in drawing order.
// clang-format off
const Piece kWindow[] = {
    {2, 2, 11, 0xDB, 58, kGreyOnGrey},  {3, 21, 11, 0xCF, 1, kGreyOnGrey}, {3, 21, 12, ' ', 56, kGreyOnGrey},
    {3, 21, 68, 0xCA, 1, kGreyOnGrey},  {22, 22, 11, 0xCE, 1, kGreyOnGrey}, {22, 22, 12, 0xCD, 56, kGreyOnGrey},
    {22, 22, 68, 0xCB, 1, kGreyOnGrey}, {1, 1, 10, 0xD6, 1, kWhiteOnBlack},  {1, 1, 11, 0xCD, 58, kWhiteOnBlack},
    {2, 22, 10, 0xCA, 1, kWhiteOnBlack}, {3, 3, 13, ' ', 54, kWhiteOnRed},   {4, 4, 12, 0xD8, 1, kBlackOnGrey},
    {2, 2, 12, 0xD6, 1, kBlackOnGrey},  {2, 2, 67, 0xD9, 1, kBlackOnGrey},   {4, 4, 67, 0xD7, 1, kWhiteOnGrey},
    {2, 2, 13, 0xCD, 54, kBlackOnGrey}, {4, 4, 13, 0xC4, 54, kWhiteOnGrey},  {3, 3, 12, 0xCA, 1, kBlackOnGrey},
    {3, 3, 67, 0xCF, 1, kWhiteOnGrey},  {20, 20, 14, 0xC4, 52, kWhiteOnGrey}, {6, 6, 14, 0xC4, 3, kBlackOnGrey},
    {6, 6, 65, 0xC4, 1, kBlackOnGrey},  {6, 19, 13, 0xCA, 1, kBlackOnGrey},  {6, 19, 66, 0xCF, 1, kWhiteOnGrey},
    {20, 20, 13, 0xD8, 1, kBlackOnGrey}, {20, 20, 66, 0xD7, 1, kWhiteOnGrey},
    // The menu items' shadows over columns 16 to 63 of rows 21 and 22.
    {21, 21, 16, ' ', 48, kBlackOnGrey}, {21, 21, 28, 0xDC, 1, kBlackOnGrey}, {21, 21, 39, 0xDC, 1, kBlackOnGrey},
    {21, 21, 51, 0xDC, 1, kBlackOnGrey}, {21, 21, 62, 0xDC, 1, kBlackOnGrey}, {22, 22, 16, ' ', 48, kBlackOnGrey},
    {22, 22, 18, 0xDF, 11, kBlackOnGrey}, {22, 22, 31, 0xDF, 9, kBlackOnGrey}, {22, 22, 42, 0xDF, 10, kBlackOnGrey},
    {22, 22, 54, 0xDF, 9, kBlackOnGrey},
};
// clang-format on

struct MenuLabel {
    int column;
    std::string_view label;
    // Offset of the hot letter within the label, blanks included: 2 is the P of the first item, 3
    // the b of the third, the letter that opens the delete dialog.
    int hot;
};
// The labels' lengths with their blanks, 11, 9, 10 and 9, are the items' full widths. The codes |
// and { stand where the screen shows a Croatian letter.
const MenuLabel kMenu[] = {{17, "  Prona|i  ", 2}, {30, "  Dodaj  ", 2}, {41, "  Obri{i  ", 3}, {53, "  Izlaz  ", 2}};

// Builds the window over an empty table. selected_item counts from 1 to 4 and is used as an index
// without a check, so 0, which the fixture's selected_item() can answer, must not be passed in.
ExpectedScreen expected_window(int selected_item) {
    ExpectedScreen screen;
    // Later pieces cover earlier ones, so the table's order matters: row 2 is first filled from
    // column 11 to 68, then the title panel's corners and edge replace columns 12 to 67.
    for (const Piece& piece : kWindow)
        for (int row = piece.first_row; row <= piece.last_row; ++row)
            screen.run(row, piece.column, piece.code, piece.count, piece.attribute);
    screen.text(3, 26, "Unos imena i datuma ro|enja", kWhiteOnRed);
    for (const MenuLabel& item : kMenu) {
        screen.text(21, item.column, item.label, kBlackOnLightGrey);
        screen.run(21, item.column + item.hot, ' ', 1, kBlackOnLightGrey);
        screen.text(21, item.column + item.hot, item.label.substr(static_cast<std::size_t>(item.hot), 1),
                    kRedOnLightGrey);
    }
    // The selected form is painted over the ordinary one and hides its red letter. The codes 0x10
    // and 0x11 take the label's outer blanks, columns 17 and 27 for item 1; the fixture's
    // selected_item() looks for the first of them.
    const MenuLabel& selected = kMenu[selected_item - 1];
    screen.text(21, selected.column, selected.label, kBlackOnCyan);
    screen.run(21, selected.column, 0x10, 1, kBlackOnCyan);
    screen.run(21, selected.column + static_cast<int>(selected.label.size()) - 1, 0x11, 1, kBlackOnCyan);
    // The list of an empty table: headings, separator, blank rows.
    screen.run(5, 17, ' ', 48, kBlackOnGrey);
    screen.text(5, 17, "Ime", kBlackOnGrey);
    // The date heading starts at 55 because the name takes 36 columns from 17 on and two blanks
    // follow.
    screen.text(5, 55, "Datum", kBlackOnGrey);
    screen.run(6, 17, 0xC4, 48, kBlackOnGrey);
    // The twelve data rows. None is highlighted, as an empty table has no person to highlight.
    for (int row = 7; row <= 18; ++row) screen.run(row, 17, ' ', 48, kBlackOnGrey);
    return screen;
}

// Every cell's code and attribute; the first few differences are named.
void expect_screen(const ScreenModel& actual, const ExpectedScreen& expected) {
    int differences = 0;
    for (int row = 0; row < platform::kRows; ++row)
        for (int column = 0; column < platform::kColumns; ++column) {
            const Cell want = expected.cell(row, column);
            const Cell got = actual.cell(row, column);
            if (want == got) continue;
            // Every difference is counted but only ten are named, so a window shifted by one
            // column does not flood the report. The check after the loops still gives the total.
            if (++differences <= 10)
                ADD_FAILURE() << "row " << row << ", column " << column << ": code " << int{got.code} << " attribute "
                              << int{got.attribute} << ", expected code " << int{want.code} << " attribute "
                              << int{want.attribute};
        }
    EXPECT_EQ(differences, 0);
}

using EntryScreenTest = EntryModeTest;

TEST_F(EntryScreenTest, WholeWindowWithEachMenuItemSelected) {
    for (int item = 1; item <= 4; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        write_people(0);
        // The menu opens on item 1, so item - 1 presses of Right reach the item: none for the
        // first, three for Izlaz.
        const ScreenModel screen = screen_after(std::vector<int>(static_cast<std::size_t>(item - 1), key::kRight));
        expect_screen(screen, expected_window(item));
        // These are read from the copy taken while the window was open. After UNOS returns, the
        // console itself has its ordinary font, palette and blinking back.
        EXPECT_FALSE(screen.cursor_visible());
        EXPECT_FALSE(screen.blink_mode());
        EXPECT_TRUE(screen.custom_font_in_force());
        EXPECT_EQ(screen.palette()[2], (platform::Rgb63{45, 45, 45}));
    }
}

TEST_F(EntryScreenTest, ListShowsTheFirstPageInBirthdayOrder) {
    // No one, one person, a page exactly full, one more than a page, and several pages. The people
    // lie on disk in reverse order, so the rows match only if the list is sorted.
    for (const int count : {0, 1, 12, 13, 40}) {
        SCOPED_TRACE(std::to_string(count) + " people");
        write_people(count);
        const ScreenModel screen = screen_after({});
        // 3 + 35 + 5 + 5 makes the 48 columns from 17 to 64.
        EXPECT_EQ(codes(screen, 5, 17, 64), "Ime" + std::string(35, ' ') + "Datum" + std::string(5, ' '));
        EXPECT_EQ(codes(screen, 6, 17, 64), std::string(48, '\xC4'));
        for (int row = 0; row < kDataRows; ++row) {
            const int screen_row = kFirstDataRow + row;
            const std::string want = row < count ? person_row(row) : std::string(48, ' ');
            EXPECT_EQ(codes(screen, screen_row, 17, 64), want) << "data row " << row;
            for (int column = 17; column <= 64; ++column) {
                // Only the name cell of the first row is highlighted, columns 17 to 52; the date
                // beside it keeps the list's colour. With an empty table no cell is.
                const bool highlighted = row == 0 && count > 0 && column <= 52;
                EXPECT_EQ(screen.cell(screen_row, column).attribute, highlighted ? kBlackOnLightGrey : kBlackOnGrey)
                    << "data row " << row << ", column " << column;
            }
        }
        for (const int row : {5, 6})
            for (int column = 17; column <= 64; ++column) EXPECT_EQ(screen.cell(row, column).attribute, kBlackOnGrey);
    }
}

TEST_F(EntryScreenTest, MenuBarLeavesItsColours) {
    toolkit::SETBLINK(console, false);
    // A known colour that differs from the expected one, so the check below can pass only if
    // CRTMENI set the colour itself.
    toolkit::set_colour(console, "W/N");
    CRTMENI(console);
    // 0xF0 is black on background 7 with the top bit set, which the asterisk asks for.
    EXPECT_EQ(console.screen().current_colour().attribute(), 0xF0) << "N/W*";
    for (int item = 1; item <= 4; ++item) {
        // Set again for each item, because IZBAKT has to hand back its caller's colour, whereas
        // CRTMENI leaves one of its own.
        toolkit::set_colour(console, "W+/R");
        IZBAKT(console, item);
        EXPECT_EQ(console.screen().current_colour().attribute(), kWhiteOnRed) << "item " << item;
    }
}

TEST_F(EntryScreenTest, PersonWithoutBirthDateShowsBlanksAndDots) {
    // A birth date of 0 is written for a person without one. The table is written directly, as
    // write_people gives everyone a date.
    const testing::Person people[] = {{"Bez Datuma", 0}};
    testing::write_birthday_table(people);
    const ScreenModel screen = screen_after({});
    // The name is filled to 36 columns and followed by two blanks, hence 10 + 28. The date keeps
    // its two points with blanks for the digits, and two more blanks end the row.
    EXPECT_EQ(codes(screen, 7, 17, 64), "Bez Datuma" + std::string(28, ' ') + "  .  .    ");
}

TEST_F(EntryScreenTest, LeavingClosesTheTableAndGivesTheScreenBack) {
    write_people(3);
    const std::string before = testing::read_bytes(birthdays::kTableFileName);
    bool locked_while_open = false;
    run({[&](platform::HeadlessConsole& c) {
        try {
            // Tried from inside a step, while UNOS is waiting with the table open. The open must
            // fail then, and the one after UNOS returns must succeed, which shows that leaving
            // releases the table.
            platform::DbfTable::open(birthdays::kTableFileName);
        } catch (const platform::TableError&) {
            locked_while_open = true;
        }
        c.type_keys({'i'});
    }});
    EXPECT_TRUE(locked_while_open);
    EXPECT_NO_THROW(birthdays::BirthdayTable::open_and_order());
    // Byte for byte the same, so showing the list in birthday order does not reorder or touch the
    // file.
    EXPECT_EQ(testing::read_bytes(birthdays::kTableFileName), before);

    // The live screen after UNOS has returned, unlike the copies that screen_after takes while the
    // window is up.
    const ScreenModel& screen = console.screen();
    for (int row = 0; row < platform::kRows; ++row)
        for (int column = 0; column < platform::kColumns; ++column)
            ASSERT_EQ(screen.cell(row, column), (Cell{' ', kGreyOnBlack})) << "row " << row << ", column " << column;
    EXPECT_EQ(screen.cursor_row(), 0);
    EXPECT_EQ(screen.cursor_column(), 0);
    EXPECT_EQ(screen.current_colour(), (platform::ColourPair{7, 0, false}));
    // The font, palette and blinking are the settings that the entry screen changes, each checked
    // here for its ordinary state.
    EXPECT_FALSE(screen.custom_font_in_force());
    EXPECT_EQ(screen.palette(), platform::standard_palette());
    EXPECT_TRUE(screen.blink_mode());
}

TEST_F(EntryScreenTest, DamagedTableIsRefusedToTheCaller) {
    testing::write_bytes(birthdays::kTableFileName, "not a dBASE table at all");
    // No steps are needed, because the table is refused before the program waits for a key. The
    // exception has to reach the caller and not be swallowed by UNOS.
    EXPECT_THROW(UNOS(console), platform::TableError);
}

}  // namespace
}  // namespace kalendici::entry
