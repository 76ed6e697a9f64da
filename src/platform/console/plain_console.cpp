/*
 * Fixes the character set once, at construction, and writes all plain text with it to standard
 * output.
 */
#include "platform/console/plain_console.h"

#include <unistd.h>

namespace kalendici::platform {

PlainConsole::PlainConsole() : plain_charset_(plain_charset()) {}

void PlainConsole::write_plain(std::string_view line_end, std::string_view text) {
    write_plain_text(STDOUT_FILENO, plain_charset_, line_end, text);
}

}  // namespace kalendici::platform
