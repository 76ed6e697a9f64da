// The three standard descriptors, made safe before anything is opened.
#pragma once

namespace kalendici::platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (a scheduler or a service
// manager may start the program so), so that no file the program opens later takes one of them
// and has the screen or a message written into it.
void open_closed_standard_descriptors();

}  // namespace kalendici::platform
