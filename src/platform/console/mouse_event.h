// A press of the mouse's button or a notch of its wheel, as a backend reports it at a cell of the
// screen. It waits in the type-ahead buffer as one code, beside the keys, until the program
// takes it; then the click map in force turns it into the keys it stands for (click_map.h).
#pragma once

#include <algorithm>

namespace kalendici::platform::mouse {

enum class Action { press, wheel_up, wheel_down };

// `row` and `column` are the screen's cells, counted from 0; a place beside the screen (the margin
// of a window, a terminal larger than 80x25) lies outside 0..24 and 0..79.
struct Event {
    Action action = Action::press;
    int row = 0;
    int column = 0;
    bool operator==(const Event&) const = default;
};

// Apart from the pasted bit and from every key code: a code with this bit carries an event.
inline constexpr int kEventBit = 0x20000;

namespace detail {
// Rows and columns from -1 to 126, shifted by one into 7 bits each: far enough beside the screen
// for every place that is not on it to stay off it.
constexpr int kept(int value) { return std::clamp(value, -1, 126) + 1; }
}  // namespace detail

constexpr int code(Event event) {
    return kEventBit | (static_cast<int>(event.action) << 14) | (detail::kept(event.row) << 7) |
           detail::kept(event.column);
}
constexpr bool is_event(int code) { return (code & kEventBit) != 0; }
constexpr Event event_of(int code) {
    return {static_cast<Action>((code >> 14) & 0x3), ((code >> 7) & 0x7F) - 1, (code & 0x7F) - 1};
}

}  // namespace kalendici::platform::mouse
