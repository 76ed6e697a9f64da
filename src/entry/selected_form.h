// The selected form that menu items and dialog buttons share: the whole label in "N/BG", its
// first and last cells (the outer blanks) replaced by the markers 0x10 and 0x11.
#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace kalendici::entry {

// Leaves the current colour unchanged.
void draw_selected_form(platform::Console& console, int row, int column, std::string_view label);

}  // namespace kalendici::entry
