// The program's one parameter: the length of the upcoming window and the choice of mode.
#pragma once

#include <string_view>

#include "reminder/reminder_screen.h"

namespace kalendici::app {

enum class Mode { entry, help, reminder };

struct Choice {
    Mode mode = Mode::reminder;
    // BRDANA (broj dana, number of days): the reminder's window.
    reminder::UpcomingWindow BRDANA;
};

// UPITNIK (question mark): the program's parameter, where "/?" asks for the help.
// The leading number of UPITNIK sets BRDANA (birthdays/window_length.h: its absolute value,
// limited to 3..28; 0 or no number leaves 7); then "/u" or "/U" anywhere chooses the entry mode, else "/?", "/h" or "/H"
// the help, else the reminder.
Choice read_parameter(std::string_view UPITNIK);

}  // namespace kalendici::app
