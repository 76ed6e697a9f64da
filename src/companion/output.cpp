/*
 * Sends both kinds of output to standard output: text through the locale's character set, bytes as
 * they are.
 */
#include "companion/output.h"

#include <unistd.h>

#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"

namespace kalendici::companion {

void write_text(std::string_view utf8) { platform::write_locale_text(STDOUT_FILENO, utf8); }

void write_bytes(std::string_view bytes) { platform::write_output(STDOUT_FILENO, bytes); }

}  // namespace kalendici::companion
