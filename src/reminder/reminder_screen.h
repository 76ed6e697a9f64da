// The reminder screen: today's date and time, today's birthdays and those of the next days,
// shown until a key or a click, or for 12 seconds.
#pragma once

#include <filesystem>

#include "birthdays/birthday_table.h"
#include "birthdays/window_length.h"
#include "platform/console/console.h"

namespace kalendici::reminder {

// BRDANA: the length of the upcoming window in days, and how many decimals its text shows in
// the upcoming heading (the parameter "7.5" gives 7.5 with one decimal).
using UpcomingWindow = birthdays::WindowLength;

// Reads the birthday table in the current directory (the file named, or the one table_file()
// finds there; a snapshot, so also while the entry mode holds it), draws, closes the table,
// waits, restores the screen.
void show_reminder(platform::Console& console, const UpcomingWindow& BRDANA,
                   const std::filesystem::path& table_file = birthdays::table_file());

}  // namespace kalendici::reminder
