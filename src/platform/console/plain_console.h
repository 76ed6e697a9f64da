// The console of a run that only prints (`--help`, `--version`): plain lines on standard output
// in the locale's character set, as every backend writes them; nothing is shown, no key comes,
// and nothing of a terminal or a display is needed or touched.
#pragma once

#include "platform/base/plain_text.h"
#include "platform/console/console.h"

namespace kalendici::platform {

class PlainConsole : public Console {
public:
    PlainConsole();

protected:
    void show(const ScreenModel&) override {}
    // No key ever comes: input is gone from the start.
    bool read_input(std::optional<Clock::time_point>, std::deque<int>&) override { return false; }
    Clock::time_point now() override { return Clock::now(); }
    void sleep_until(Clock::time_point) override {}
    void sound(double, std::chrono::microseconds) override {}
    void write_plain(std::string_view line_end, std::string_view text) override;

private:
    PlainCharset plain_charset_;
};

}  // namespace kalendici::platform
