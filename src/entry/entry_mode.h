// UNOS: the entry mode, the list of all people in birthday order with its menu bar.
#pragma once

#include "platform/console/console.h"

namespace kalendici::entry {

// UNOS (entry): the entry mode.
// Returns when the user leaves; the table is closed and the screen restored by then.
void UNOS(platform::Console& console);

}  // namespace kalendici::entry
