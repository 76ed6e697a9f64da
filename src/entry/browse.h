// The browse: a scrolling list over the people in birthday order, drawn a row per step so that
// keys typed meanwhile are taken at once. Every operation costs work in proportion to the rows
// it draws, never to the size of the table. A click on a row that shows a person stands for the
// Up or Down presses that bring the highlight there, a notch of the wheel for three of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "birthdays/birthday_order.h"
#include "platform/console/console.h"

namespace kalendici::entry {

class Browse {
public:
    // A browse over `order` for the region (rows top..bottom, columns left..right), no columns yet.
    Browse(platform::Console& console, birthdays::BirthdayOrder& order, int top, int left, int bottom, int right);
    ~Browse();
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    // The value function is evaluated with the row's person current.
    void ADDCOLUMN(std::string heading, std::function<std::string()> value);
    void HEADSEP(std::uint8_t code);
    void COLORSPEC(std::string_view colours);

    void REFRESHALL();
    // One bounded step of the pending drawing; true when the browse is stable. Whenever it
    // returns, the current row's person is the order's current person.
    bool STABILIZE();
    bool STABLE() const;

    void UP();
    void DOWN();
    void PAGEUP();
    void PAGEDOWN();
    void GOTOP();
    void GOBOTTOM();

    // The current row's place among the data rows (0 = first data row).
    int current_row() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kalendici::entry
