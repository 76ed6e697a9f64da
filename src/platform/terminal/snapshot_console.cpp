/*
 * A wait observer registered at construction writes the screen text to the descriptor; start_ and
 * clock_ begin equal, and sleep_until is what moves them apart.
 */
#include "platform/terminal/snapshot_console.h"

#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"
#include "platform/terminal/screen_text.h"

namespace kalendici::platform {

SnapshotConsole::SnapshotConsole(int output_fd) : output_fd_(output_fd), start_(Clock::now()), clock_(start_) {
    add_wait_observer([fd = output_fd_](const ScreenModel& screen) { write_output(fd, screen_text(screen)); });
}

void SnapshotConsole::sleep_until(Clock::time_point when) {
    // A time already passed changes nothing, so the clock cannot run backwards.
    if (when > clock_) clock_ = when;
}

void SnapshotConsole::write_plain(std::string_view line_end, std::string_view text) {
    write_plain_text(output_fd_, plain_charset_.get(), line_end, text);
}

}  // namespace kalendici::platform
