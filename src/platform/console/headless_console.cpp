/*
 * Plays scripted keys against a simulated clock: a wait or a pause sets clock_ forward at once
 * instead of blocking, so a test spends no real time on it. Tones, plain output and the number of
 * frames are recorded for the test to read.
 */
#include "platform/console/headless_console.h"

namespace kalendici::platform {

HeadlessConsole::HeadlessConsole() : start_(Clock::time_point{} + std::chrono::hours(1)), clock_(start_) {}

void HeadlessConsole::type_keys(const std::vector<int>& keys) { typed_.insert(typed_.end(), keys.begin(), keys.end()); }

void HeadlessConsole::type_text(std::string_view text) {
    for (const char byte : text) typed_.push_back(static_cast<unsigned char>(byte));
}

void HeadlessConsole::show(const ScreenModel&) { ++frames_shown_; }

bool HeadlessConsole::read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) {
    // A read that may not wait takes nothing: scripted keys arrive only while the program
    // waits, one per wait, as a user types them.
    const bool may_wait = !until || *until > clock_;
    if (!may_wait) return true;
    // typed_ is looked at again after the handler, since its true counts only when it has typed
    // something; otherwise the wait times out or, without a limit, input ends.
    if (typed_.empty() && !(idle_handler_ && idle_handler_(*this) && !typed_.empty())) {
        if (!until) return false;
        clock_ = *until;
        return true;
    }
    keys.push_back(typed_.front());
    typed_.pop_front();
    return true;
}

void HeadlessConsole::sleep_until(Clock::time_point when) {
    // The clock never runs backwards; a moment already past leaves it alone.
    if (when > clock_) clock_ = when;
}

void HeadlessConsole::sound(double frequency, std::chrono::microseconds duration) {
    tones_.push_back({frequency, duration});
}

void HeadlessConsole::write_plain(std::string_view line_end, std::string_view text) {
    plain_output_.append(line_end);
    plain_output_.append(text);
}

}  // namespace kalendici::platform
