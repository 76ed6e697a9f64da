// The entry mode's framed window: the title panel, the list's frame and the shadows of the
// menu items. The list and the menu bar are drawn into it afterwards.
#pragma once

#include "platform/console/console.h"

namespace kalendici::entry {

// Leaves the current colour "N/W".
void draw_entry_window(platform::Console& console);

}  // namespace kalendici::entry
