// The entry mode's menu bar on row 21: four items, each with a hot letter that selects it.
#pragma once

#include <array>
#include <string_view>

#include "platform/console/console.h"

namespace kalendici::entry {

inline constexpr int kMenuRow = 21;
inline constexpr int kMenuItems = 4;  // 1 find, 2 add, 3 delete, 4 leave

// IZBR (izbor, the choice): the items' start columns and labels; the hot letter's place in each
// label.
struct MenuTable {
    std::array<int, kMenuItems> columns;
    std::array<std::string_view, kMenuItems> labels;
    std::array<int, kMenuItems> hot_letters;
};
inline constexpr MenuTable IZBR = {
    {17, 30, 41, 53},
    {"  Prona|i  ", "  Dodaj  ", "  Obri{i  ", "  Izlaz  "},
    {2, 2, 3, 2},
};

// What a click on the menu bar stands for: on an item, its hot letter, which chooses the item
// and acts on it as Enter would.
platform::ClickTargets menu_clicks();

// CRTMENI (crtaj meni, draw the menu).
// The four items in their normal form, which erases any selected one; leaves the current
// colour "N/W*".
void CRTMENI(platform::Console& console);
// IZBAKT (izbor aktivan, the active choice).
// Item ITEM (1..4) in its selected form; the current colour stays as it is.
void IZBAKT(platform::Console& console, int ITEM);

}  // namespace kalendici::entry
