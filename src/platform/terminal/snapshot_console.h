// The console when standard output is not a terminal: nothing is shown and no key comes, so
// every wait ends at once on a clock that only jumps; each time the program waits for a key
// the screen is written as UTF-8 text, so the reminder leaves its screen on the output.
#pragma once

#include <unistd.h>

#include "platform/base/plain_text.h"
#include "platform/console/console.h"

namespace kalendici::platform {

class SnapshotConsole : public Console {
public:
    explicit SnapshotConsole(int output_fd = STDOUT_FILENO);

    // How far the clock has jumped since the console was made.
    Clock::duration elapsed() const { return clock_ - start_; }

protected:
    void show(const ScreenModel&) override {}
    bool read_input(std::optional<Clock::time_point>, std::deque<int>&) override { return false; }
    Clock::time_point now() override { return clock_; }
    void sleep_until(Clock::time_point when) override;
    void sound(double, std::chrono::microseconds) override {}
    void write_plain(std::string_view line_end, std::string_view text) override;

private:
    int output_fd_;
    PlainCharsetOnDemand plain_charset_;
    Clock::time_point start_;
    Clock::time_point clock_;
};

}  // namespace kalendici::platform
