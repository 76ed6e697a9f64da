// The entry mode's command loop: the list is drawn a row at a time while the keyboard is
// polled, and each key is acted on as soon as it is taken.
#pragma once

#include "entry/browse.h"
#include "entry/entry_state.h"

namespace kalendici::entry {

// Returns when the user leaves (Esc, "I", "i", or Enter on the leave item).
void run_command_loop(EntryState& state);

// MOVEKEY (movement key): gives a list-movement key to the browse; every other key is ignored.
void MOVEKEY(Browse& TB, int key);

}  // namespace kalendici::entry
