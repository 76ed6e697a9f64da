/*
 * Runs the keyboard side for every backend: codes from read_input() gather in type_ahead_,
 * key_ready() settles what stands at its front, and next_key() takes one key or waits for one.
 * Before a wait, a tone or a pause the frame is shown, so that the screen is current while the
 * program blocks. Once read_input() answers false, input_closed_ stays set and the device is not
 * read again.
 */
#include "platform/console/console.h"

#include <algorithm>
#include <cmath>

#include "platform/base/local_clock.h"
#include "platform/console/input_closed.h"

namespace kalendici::platform {

namespace {

constexpr std::string_view kLineEnd = "\n";

}  // namespace

int Console::wait_key(std::optional<double> seconds) { return next_key(seconds, false); }

int Console::wait_key_or_paste(std::optional<double> seconds) { return next_key(seconds, true); }

int Console::next_key(std::optional<double> seconds, bool take_paste) {
    collect_pending_input();
    // With a key already buffered, or without `seconds`, no frame is shown and no observer runs.
    if (!key_ready(take_paste) && seconds) {
        present();
        notify_wait_observers();
        std::optional<Clock::time_point> deadline;
        if (*seconds > 0)
            deadline = now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
        // Input that yields no key, such as a click on nothing or a paste outside a field, does
        // not end the wait; the loop goes on towards the same deadline.
        while (!key_ready(take_paste)) {
            if (deadline && now() >= *deadline) break;
            // With a time limit, closed input still leaves the wait to run out; without one no key
            // could ever come, so the exception ends it.
            if (input_closed_) {
                if (!deadline) throw InputClosed();
                sleep_until(*deadline);
                break;
            }
            if (!read_input(deadline, type_ahead_)) input_closed_ = true;
        }
    }
    if (!key_ready(take_paste)) return key::kNone;
    last_key_ = type_ahead_.front();
    type_ahead_.pop_front();
    return last_key_;
}

int Console::peek_key() {
    collect_pending_input();
    return key_ready(false) ? type_ahead_.front() : key::kNone;
}

bool Console::key_ready(bool take_paste) {
    while (!type_ahead_.empty()) {
        const int front = type_ahead_.front();
        if (mouse::is_event(front)) {
            // Read now, against the screen the program is about to act on, as a key is.
            type_ahead_.pop_front();
            const std::vector<int> keys = screen_.clicks().keys_for(mouse::event_of(front));
            // The keys take the event's place, ahead of later input, and the loop then looks at
            // them in turn; an event that stands for nothing just vanishes.
            type_ahead_.insert(type_ahead_.begin(), keys.begin(), keys.end());
        } else if (!take_paste && key::is_pasted(front)) {
            type_ahead_.pop_front();
        } else {
            return true;
        }
    }
    return false;
}

void Console::clear_keys() {
    collect_pending_input();
    discard_undecoded_input();
    type_ahead_.clear();
}

void Console::queue_keys(std::string_view keys) {
    clear_keys();
    // The cast keeps bytes from 0x80 up positive: a negative code would have the event bit set and
    // be taken for the mouse.
    for (const char byte : keys) type_ahead_.push_back(static_cast<unsigned char>(byte));
}

void Console::tone(double frequency, double ticks) {
    present();
    // Ticks are cut to whole ones: 2.7 counts as 2, and 0.4 is raised to 1. Below 20 Hz nothing
    // sounds, but the time still passes.
    const double whole_ticks = std::max(1.0, std::trunc(ticks));
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(kClockTick * whole_ticks);
    if (frequency >= 20) sound(frequency, duration);
    sleep_until(now() + duration);
}

void Console::pause_ms(int milliseconds) {
    present();
    sleep_until(now() + std::chrono::milliseconds(std::max(0, milliseconds)));
}

void Console::new_line(std::string_view text) { write_plain(kLineEnd, text); }

void Console::write_line(std::string_view text) {
    write_plain({}, text);
    write_plain(kLineEnd, {});
}

LocalTime Console::local_time() { return current_local_time(); }

void Console::add_wait_observer(std::function<void(const ScreenModel&)> observer) {
    wait_observers_.push_back(std::move(observer));
}

void Console::notify_wait_observers() {
    for (const auto& observer : wait_observers_) observer(screen_);
}

void Console::collect_pending_input() {
    // A limit of now() lets the backend take what is there without waiting.
    if (!input_closed_ && !read_input(now(), type_ahead_)) input_closed_ = true;
}

}  // namespace kalendici::platform
