// UNOS: the entry mode, the list of all people in birthday order with its menu bar.
#pragma once

#include <filesystem>

#include "birthdays/birthday_table.h"
#include "platform/console/console.h"

namespace kalendici::entry {

// UNOS (entry): the entry mode, on the table in the current directory (the file named, or the
// one table_file() finds there).
// Returns when the user leaves; the table is closed and the screen restored by then.
void UNOS(platform::Console& console, const std::filesystem::path& table_file = birthdays::table_file());

}  // namespace kalendici::entry
