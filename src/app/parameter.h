// The program's one parameter: the length of the upcoming window and the choice of mode.
#pragma once

#include <string_view>

#include "reminder/reminder_screen.h"

namespace kalendici::app {

enum class Mode { entry, help, reminder, version };

struct Choice {
    Mode mode = Mode::reminder;
    // BRDANA (broj dana, number of days): the reminder's window.
    reminder::UpcomingWindow BRDANA;
    // "--help", "-h" or "--version" as the whole parameter: the options every command takes,
    // which make no table and need no screen.
    bool usual_option = false;
};

// UPITNIK (question mark): the program's parameter, where "/?" asks for the help.
// The leading number of UPITNIK sets BRDANA (birthdays/window_length.h: its absolute value,
// limited to 3..28; 0 or no number leaves 7); then "/u" or "/U" anywhere chooses the entry mode, else "/?", "/h" or "/H"
// the help, else the reminder.
// Before all that, the options every command takes, each only as the whole parameter: "--help"
// and "-h" choose the help, "--version" the version line; neither makes a table. Any other
// text ("--helper", "x--help") is read as above.
Choice read_parameter(std::string_view UPITNIK);

}  // namespace kalendici::app
