#include "entry/menu_bar.h"

#include <string>

#include "toolkit/colour.h"
#include "toolkit/console_output.h"

namespace kalendici::entry {

namespace {

constexpr std::string_view kSelectedColour = "N/BG";
// The selected item's outer blanks become these markers.
constexpr std::string_view kSelectedStart = "\x10";
constexpr std::string_view kSelectedEnd = "\x11";

std::size_t index_of(int item) { return static_cast<std::size_t>(item - 1); }

}  // namespace

void CRTMENI(platform::Console& console) {
    toolkit::set_colour(console, "N/RG");
    for (int item = 1; item <= kMenuItems; ++item) {
        std::string label(IZBR.labels[index_of(item)]);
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

void IZBAKT(platform::Console& console, int ITEM) {
    const int column = IZBR.columns[index_of(ITEM)];
    const std::string_view label = IZBR.labels[index_of(ITEM)];
    toolkit::say(console, kMenuRow, column, label, kSelectedColour);
    toolkit::say(console, kMenuRow, column, kSelectedStart, kSelectedColour);
    toolkit::say(console, kMenuRow, column + static_cast<int>(label.size()) - 1, kSelectedEnd, kSelectedColour);
}

}  // namespace kalendici::entry
