/*
 * Draws the menu bar and describes its clicks, all from the constant table IZBR. CRTMENI paints
 * every item unselected, so it must run before IZBAKT draws the selected one over it. Item numbers
 * start at 1 and index_of turns them into array places.
 */
#include "entry/menu_bar.h"

#include <string>

#include "entry/selected_form.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"

namespace kalendici::entry {

namespace {

std::size_t index_of(int item) { return static_cast<std::size_t>(item - 1); }

}  // namespace

void CRTMENI(platform::Console& console) {
    toolkit::set_colour(console, "N/RG");
    for (int item = 1; item <= kMenuItems; ++item) {
        std::string label(IZBR.labels[index_of(item)]);
        // The hot letter's cell is left blank for the second pass, which writes it in its own
        // colour.
        label[static_cast<std::size_t>(IZBR.hot_letters[index_of(item)])] = ' ';
        toolkit::say(console, kMenuRow, IZBR.columns[index_of(item)], label);
    }
    toolkit::set_colour(console, "R/RG");
    for (int item = 1; item <= kMenuItems; ++item) {
        const int hot = IZBR.hot_letters[index_of(item)];
        toolkit::say(console, kMenuRow, IZBR.columns[index_of(item)] + hot,
                     IZBR.labels[index_of(item)].substr(static_cast<std::size_t>(hot), 1));
    }
    toolkit::set_colour(console, "N/W*");
}

platform::ClickTargets menu_clicks() {
    platform::ClickTargets targets;
    for (int item = 1; item <= kMenuItems; ++item) {
        const std::string_view label = IZBR.labels[index_of(item)];
        const int column = IZBR.columns[index_of(item)];
        const char hot_letter = label[static_cast<std::size_t>(IZBR.hot_letters[index_of(item)])];
        // Item 3 starts at column 41 with ten characters, so it covers 41 to 50 and sends 'b'. The
        // cast keeps codes above 0x7F from turning negative.
        targets.regions.push_back(
            {kMenuRow, column, column + static_cast<int>(label.size()) - 1, {static_cast<unsigned char>(hot_letter)}});
    }
    return targets;
}

void IZBAKT(platform::Console& console, int ITEM) {
    draw_selected_form(console, kMenuRow, IZBR.columns[index_of(ITEM)], IZBR.labels[index_of(ITEM)]);
}

}  // namespace kalendici::entry
