// Opening a table's file under the locks that keep other programs out while we hold it.
#pragma once

#include "platform/table/table_state.h"

namespace kalendici::platform::table_engine {

// Opens s.path as s.access says and locks it (exclusively to write, shared to read); sets s.fd,
// s.file_size and the stamp of the file as it is before its bytes are read. A snapshot that a
// writer keeps from its shared lock is opened without one: s.locked says which. A file that another program replaced between our open and our lock (a pack
// renames a new file over the old one) is opened again, so that the lock is always on the file
// that the name now stands for.
void open_locked(State& s);

}  // namespace kalendici::platform::table_engine
