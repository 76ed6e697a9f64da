// The console of the tests: scripted keys, a settable clock that only moves when the program
// waits, recorded tones and captured plain-console output. Nothing is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace kalendici::platform {

class HeadlessConsole : public Console {
public:
    struct Tone {
        double frequency;
        std::chrono::microseconds duration;
    };

    HeadlessConsole();

    // Keys that arrive as typed input, in order, one per read.
    void type_keys(const std::vector<int>& keys);
    void type_text(std::string_view text);
    // Called each time the program waits for a key with nothing typed: a test can look at the
    // screen at that moment and type the next keys. Returning false leaves the wait to time
    // out (or, for a wait without limit, ends the input).
    void on_idle(std::function<bool(HeadlessConsole&)> handler) { idle_handler_ = std::move(handler); }

    void set_local_time(const LocalTime& time) { local_time_ = time; }
    LocalTime local_time() override { return local_time_; }

    // Time that passed on the monotonic clock since the console was made.
    Clock::duration elapsed() const { return clock_ - start_; }
    const std::vector<Tone>& tones() const { return tones_; }
    const std::string& plain_output() const { return plain_output_; }
    int frames_shown() const { return frames_shown_; }

protected:
    void show(const ScreenModel& screen) override;
    bool read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) override;
    Clock::time_point now() override { return clock_; }
    void sleep_until(Clock::time_point when) override;
    void sound(double frequency, std::chrono::microseconds duration) override;
    void write_plain(std::string_view line_end, std::string_view text) override;

private:
    std::deque<int> typed_;
    std::function<bool(HeadlessConsole&)> idle_handler_;
    LocalTime local_time_;
    Clock::time_point start_;
    Clock::time_point clock_;
    std::vector<Tone> tones_;
    std::string plain_output_;
    int frames_shown_ = 0;
};

}  // namespace kalendici::platform
