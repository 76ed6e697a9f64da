// The three standard descriptors, made safe before anything is opened.
#pragma once

namespace kalendici::platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (a scheduler or a service
// manager may start the program so), so that no file the program opens later takes one of them
// and has the screen or a message written into it. It is opened for reading only: text the
// program writes there (the reminder's, the help) fails as it would on the closed stream, and
// the run ends with status 1.
void open_closed_standard_descriptors();

}  // namespace kalendici::platform
