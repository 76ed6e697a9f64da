// Whether the program talks to a terminal: the screens take keys only there.
#pragma once

namespace kalendici::platform {

// True when both standard input and output are a terminal (on Windows: the console).
bool standard_streams_are_terminal();

}  // namespace kalendici::platform
