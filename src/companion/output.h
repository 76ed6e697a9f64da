// What the commands write on standard output. Output asked for and not given is a failure of
// the run: a write that fails throws std::system_error, which ends the run with status 1.
#pragma once

#include <string_view>

namespace kalendici::companion {

// UTF-8 text for a person to read, in the character set the locale names, as kalendic writes
// its help.
void write_text(std::string_view utf8);
// Bytes as they are: a file format that fixes its own character set (iCalendar, vCard).
void write_bytes(std::string_view bytes);

}  // namespace kalendici::companion
