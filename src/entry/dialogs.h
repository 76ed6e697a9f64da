// The entry mode's three dialogs. Each draws over the list region, acts on the table's current
// person (the highlighted one) and on the browse TB, and returns to the command loop, whose next
// redraw of the list covers the dialog.
#pragma once

#include "entry/entry_state.h"

namespace kalendici::entry {

// POTRAGA (search): the first person in birthday order whose name begins with the typed text.
void POTRAGA(EntryState& state);
// DOD (dodaj, add): a name and a birth date, refused when the name is already there or the date
// is not valid.
void DOD(EntryState& state);
// BRISANJE (deletion): deletes the highlighted person after the Da/Ne confirmation.
void BRISANJE(EntryState& state);

}  // namespace kalendici::entry
