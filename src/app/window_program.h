// `kalendic //GUI`: the desktop window is a program of its own, kalendic-gui in the directory of
// this one, so that the terminal program never loads SDL and starts as fast as it did.
#pragma once

namespace kalendici::app {

// Replaces this process with kalendic-gui, the arguments passed on as they are. Returns only
// when it cannot be started: the fault is on standard error, the answer is the exit status.
int start_window_program(char** argv);

}  // namespace kalendici::app
