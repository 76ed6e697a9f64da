/*
 * Passes bytes to write_all and treats its errno value in two ways: a failure of program output
 * becomes an exception, one on standard error is dropped.
 */
#include <unistd.h>

#include <string>
#include <system_error>

#include "platform/base/messages.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

void write_output(int fd, std::string_view bytes) {
    if (const int error = write_all(fd, bytes); error != 0)
        throw std::system_error(error, std::generic_category(), message(Message::output_not_written));
}

void report_on_standard_error(std::string_view line) {
    // The line end joins the text first, so both go out in one buffer.
    std::string text(line);
    text += '\n';
    [[maybe_unused]] const int unreportable = write_all(STDERR_FILENO, text);
}

}  // namespace kalendici::platform
