// `kalendic //GUI`: the desktop window is a program of its own, kalendic-gui in the directory of
// this one, so that the terminal program never loads SDL and starts as fast as it did.
#pragma once

namespace kalendici::app {

// Runs kalendic-gui with the arguments passed on as they are, in place of this process where
// the system can (POSIX), else waiting for it; answers its exit status. When it cannot be
// started the fault is on standard error and the answer is 1.
int start_window_program(char** argv);

}  // namespace kalendici::app
