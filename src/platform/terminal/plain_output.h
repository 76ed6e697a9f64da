// Plain-console output (the help text, the start-up messages): code page 437 bytes, written as
// UTF-8 when the locale's character set is UTF-8 and as the raw bytes otherwise.
#pragma once

#include <string_view>

namespace kalendici::platform {

// Whether the locale the environment names has UTF-8 as its character set: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty decides, as POSIX orders them. The
// process's own locale is left as it is.
bool locale_uses_utf8();
// Whether a locale name ("hr_HR.UTF-8", "C.utf8") names UTF-8 as its character set.
bool locale_names_utf8(std::string_view locale);

// The line end as given, then the text. Throws std::system_error when the output takes it not
// whole: text the user asked for and did not get is a failure of the run.
void write_plain_text(int fd, bool utf8, std::string_view line_end, std::string_view text);
// Writes the bytes whole, or throws std::system_error as write_plain_text does.
void write_output(int fd, std::string_view bytes);

}  // namespace kalendici::platform
