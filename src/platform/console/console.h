// The console services the screens use: the screen model, the keyboard with its type-ahead
// buffer, the tone, pauses, plain-console line output and the clock. Backends supply the
// device side (showing the model, reading input, the clock); everything the screens rely on
// is decided here, once, for every backend.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/local_time.h"
#include "platform/console/keys.h"
#include "platform/console/mouse_event.h"
#include "platform/console/screen_model.h"
#include "platform/console/vestiges.h"

namespace kalendici::platform {

// How long one tick of the PC's clock lasts: 18.2 ticks a second.
inline constexpr std::chrono::microseconds kClockTick{54945};

class Console {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    ScreenModel& screen() { return screen_; }
    const ScreenModel& screen() const { return screen_; }

    // Waits for a key: seconds > 0 at most that long, seconds <= 0 for ever, no argument no
    // wait at all. Answers the key code, 0 when none came. The frame is shown first.
    // Pasted characters are passed over: outside a field a paste does nothing. A mouse event
    // is the keys the screen's click map gives it when it is taken, or nothing.
    int wait_key(std::optional<double> seconds = std::nullopt);
    // As wait_key, but a pasted character is answered too, marked by key::kPastedBit: for the
    // field editor, the one place where pasted text may go.
    int wait_key_or_paste(std::optional<double> seconds = std::nullopt);
    // The next key of the type-ahead buffer, left in it; 0 when none is waiting.
    int peek_key();
    void clear_keys();
    // Empties the type-ahead buffer, then queues the bytes of `keys` as keystrokes.
    void queue_keys(std::string_view keys);
    int last_key() const { return last_key_; }

    // Frequency in Hz, duration in clock ticks (at least one).
    void tone(double frequency, double ticks);
    // MILLISEC: a pause of that many milliseconds.
    void pause_ms(int milliseconds);

    // Plain-console output: a line end, then the text (code page 437 bytes).
    void new_line(std::string_view text = {});
    // A line as today's commands write one: the text, then a line end.
    void write_line(std::string_view text);

    // The local date and time, from the system's clock.
    virtual LocalTime local_time();

    // Shows the model now: called before anything blocks.
    void present() { show(screen_); }

    // Observers run each time the program waits for a key, after the frame is shown.
    void add_wait_observer(std::function<void(const ScreenModel&)> observer);

    // What the original machine's start-up checks are answered (vestiges.h).
    vestiges::MachineAnswers& machine_answers() { return machine_answers_; }
    const vestiges::MachineAnswers& machine_answers() const { return machine_answers_; }

protected:
    Console() = default;

    // The device side.
    virtual void show(const ScreenModel& screen) = 0;
    // Waits until input arrives or `until` passes (no limit when empty) and appends the keys
    // decoded from it, and the codes of its mouse events (mouse_event.h). Answers false only
    // when input is gone for good.
    virtual bool read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) = 0;
    // Forgets input read but not yet decoded into keys (a pending Esc, a sequence cut short).
    virtual void discard_undecoded_input() {}
    virtual Clock::time_point now() = 0;
    virtual void sleep_until(Clock::time_point when) = 0;
    virtual void sound(double frequency, std::chrono::microseconds duration) = 0;
    virtual void write_plain(std::string_view line_end, std::string_view text) = 0;

private:
    int next_key(std::optional<double> seconds, bool take_paste);
    // Whether a key is at the front of the buffer, after the pasted characters there are dropped
    // unless `take_paste`, and the mouse events there are turned into the keys they stand for.
    bool key_ready(bool take_paste);
    void notify_wait_observers();
    // Moves whatever input is already there into the buffer, without waiting.
    void collect_pending_input();

    ScreenModel screen_;
    std::deque<int> type_ahead_;
    int last_key_ = 0;
    bool input_closed_ = false;
    vestiges::MachineAnswers machine_answers_;
    std::vector<std::function<void(const ScreenModel&)>> wait_observers_;
};

}  // namespace kalendici::platform
