#include "platform/base/progress_line.h"

#include <unistd.h>

#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

// Back to the start of the row, and the row cleared from there (ECMA-48 EL).
constexpr std::string_view kLineStart = "\r\x1b[K";

}  // namespace

ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::show(std::string_view text) {
    if (!terminal_) return;
    const std::string line = std::string(kLineStart) + encode_message(plain_charset(), text);
    // A terminal that takes no more is no reason to stop the run: the line only informs.
    (void)write_all(STDERR_FILENO, line);
    showing_ = true;
}

void ProgressLine::erase() {
    if (!showing_) return;
    (void)write_all(STDERR_FILENO, kLineStart);
    showing_ = false;
}

}  // namespace kalendici::platform
