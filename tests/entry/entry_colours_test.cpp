// The entry mode's screens on a terminal of 16 colours: the real screens, drawn through the
// terminal renderer into a terminal emulator (libvterm), keep the areas that lie side by side
// apart; at 256 and 24-bit colour the renderer sends what it sends without the rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry/entry_mode_fixture.h"
#include "entry/menu_bar.h"
#include "platform/terminal/terminal_renderer.h"
#include "support/emulated_terminal.h"

namespace kalendici::entry {
namespace {

using platform::ColourDepth;
using platform::ScreenModel;

constexpr std::uint8_t kBlackOnDialogGrey = 0x20;   // N/G, the dialog body
constexpr std::uint8_t kBlackOnBrightWhite = 0xF0;  // N/W*, the input fields
constexpr int kButtonRow = 14;                      // the delete confirmation's "DA" and "NE"

struct Place {
    int row = -1;
    int column = -1;
};

// The first cell of rows first..last that has the attribute and the code (any code for 0).
Place find_cell(const ScreenModel& screen, int first, int last, std::uint8_t attribute, std::uint8_t code = 0) {
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < platform::kColumns; ++column) {
            const platform::Cell cell = screen.cell(row, column);
            if (cell.attribute == attribute && (code == 0 || cell.code == code)) return {row, column};
        }
    return {};
}

// A cell of the list's data rows, not the highlight, in a column no dialog covers.
Place list_cell(const ScreenModel& screen) {
    for (int row = kFirstDataRow; row < kFirstDataRow + kDataRows; ++row)
        if (screen.cell(row, kListLeft).attribute == kBlackOnGrey) return {row, kListLeft};
    return {};
}

// Two areas of one screen that lie side by side, each named by one of its cells.
struct Neighbours {
    const char* first_name;
    Place first;
    const char* second_name;
    Place second;
};

// The screens as the entry mode shows them while it waits: the list with the menu, the add
// dialog with its fields, the delete confirmation with its buttons.
struct EntryScreens {
    ScreenModel list;
    ScreenModel add_dialog;
    ScreenModel delete_dialog;
};

class EntryColoursTest : public EntryModeTest {
protected:
    void SetUp() override { write_people(15); }

    EntryScreens screens() {
        std::optional<ScreenModel> list, add_dialog, delete_dialog;
        const auto seen_then = [](std::optional<ScreenModel>& seen, int typed) {
            return [&seen, typed](platform::HeadlessConsole& c) {
                seen = c.screen();
                c.type_keys({typed});
            };
        };
        const UserStep escape = [](platform::HeadlessConsole& c) { c.type_keys({key::kEscape}); };
        run({seen_then(list, 'D'), seen_then(add_dialog, key::kEscape),
             [](platform::HeadlessConsole& c) { c.type_keys({'B'}); }, seen_then(delete_dialog, key::kEscape), escape});
        return {*list, *add_dialog, *delete_dialog};
    }
};

std::string describe(const platform::EmulatedTerminal& terminal, Place place) {
    const platform::Rgb8 rgb = terminal.background(place.row, place.column);
    return "cell " + std::to_string(place.row) + "," + std::to_string(place.column) + " background " +
           std::to_string(terminal.background_index(place.row, place.column)) + " (" + std::to_string(rgb.red) + "," +
           std::to_string(rgb.green) + "," + std::to_string(rgb.blue) + ")";
}

void expect_apart_at_16_colours(const ScreenModel& screen, const std::vector<Neighbours>& neighbours) {
    platform::TerminalRenderer renderer(ColourDepth::ansi16, platform::GlyphRepertoire::full);
    platform::EmulatedTerminal terminal(platform::kRows, platform::kColumns);
    terminal.feed(renderer.render(screen, {}));
    for (const Neighbours& pair : neighbours) {
        SCOPED_TRACE(std::string(pair.first_name) + " and " + pair.second_name);
        ASSERT_GE(pair.first.row, 0) << "no cell of " << pair.first_name << " on the screen";
        ASSERT_GE(pair.second.row, 0) << "no cell of " << pair.second_name << " on the screen";
        EXPECT_NE(terminal.background_index(pair.first.row, pair.first.column),
                  terminal.background_index(pair.second.row, pair.second.column))
            << describe(terminal, pair.first) << ", " << describe(terminal, pair.second);
        EXPECT_NE(terminal.background(pair.first.row, pair.first.column),
                  terminal.background(pair.second.row, pair.second.column));
    }
}

TEST_F(EntryColoursTest, NeighbouringAreasStayApartAt16Colours) {
    const EntryScreens shown = screens();
    const int data_last = kFirstDataRow + kDataRows - 1;
    const Place list_row = list_cell(shown.list);
    const Place window = find_cell(shown.list, kMenuRow, kMenuRow, kGreyOnGrey);
    const Place menu_item = find_cell(shown.list, kMenuRow, kMenuRow, kBlackOnLightGrey);
    {
        SCOPED_TRACE("the list with the menu");
        expect_apart_at_16_colours(shown.list, {
                                                   {"the list", list_row, "the highlight",
                                                    find_cell(shown.list, kFirstDataRow, data_last, kBlackOnLightGrey)},
                                                   {"the menu item", menu_item, "the window", window},
                                                   {"the menu item", menu_item, "the selected menu item",
                                                    find_cell(shown.list, kMenuRow, kMenuRow, kBlackOnCyan)},
                                               });
    }
    {
        SCOPED_TRACE("the add dialog");
        const Place body = find_cell(shown.add_dialog, 0, kMenuRow - 1, kBlackOnDialogGrey);
        const Place field = find_cell(shown.add_dialog, 0, kMenuRow - 1, kBlackOnBrightWhite);
        expect_apart_at_16_colours(shown.add_dialog,
                                   {
                                       {"the list", list_cell(shown.add_dialog), "the dialog body", body},
                                       {"the input field", field, "the dialog body", body},
                                       {"the input field", field, "the menu item",
                                        find_cell(shown.add_dialog, kMenuRow, kMenuRow, kBlackOnLightGrey)},
                                   });
    }
    {
        SCOPED_TRACE("the delete confirmation");
        const Place body = find_cell(shown.delete_dialog, 0, kMenuRow - 1, kBlackOnDialogGrey);
        // The button "DA": its first blank; "NE" is selected first.
        const Place button = find_cell(shown.delete_dialog, kButtonRow, kButtonRow, kBlackOnLightGrey, ' ');
        expect_apart_at_16_colours(shown.delete_dialog,
                                   {
                                       {"the list", list_cell(shown.delete_dialog), "the dialog body", body},
                                       {"the button", button, "the dialog body", body},
                                       {"the button", button, "the selected button",
                                        find_cell(shown.delete_dialog, kButtonRow, kButtonRow, kBlackOnCyan)},
                                   });
    }
}

TEST_F(EntryColoursTest, DeeperColoursAreSentAsWithoutTheRule) {
    const EntryScreens shown = screens();
    struct ScreenCase {
        const char* name;
        const ScreenModel* screen;
        bool changes_at_16_colours;  // the dialogs' body and fields give way; the list has no pair that meets
    };
    const ScreenCase cases[] = {
        {"the list with the menu", &shown.list, false},
        {"the add dialog", &shown.add_dialog, true},
        {"the delete confirmation", &shown.delete_dialog, true},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.screen->apart_backgrounds().empty());
        ScreenModel without_rule = *c.screen;
        without_rule.set_apart_backgrounds({});
        const auto sent = [](ColourDepth depth, const ScreenModel& screen) {
            return platform::TerminalRenderer(depth).render(screen, {});
        };
        // Compared as booleans: a frame is some kilobytes.
        EXPECT_TRUE(sent(ColourDepth::direct, *c.screen) == sent(ColourDepth::direct, without_rule));
        EXPECT_TRUE(sent(ColourDepth::indexed256, *c.screen) == sent(ColourDepth::indexed256, without_rule));
        EXPECT_EQ(sent(ColourDepth::ansi16, *c.screen) != sent(ColourDepth::ansi16, without_rule),
                  c.changes_at_16_colours);
    }
}

}  // namespace
}  // namespace kalendici::entry
