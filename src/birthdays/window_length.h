// The length of the reminder's window of days (today and the days after it) as a program's
// parameter gives it: the one rule that kalendic's parameter and kalendici's list both read.
#pragma once

#include <string_view>

namespace kalendici::birthdays {

struct WindowLength {
    double days = 7;
    // The digits after the point in the text it was read from: the reminder's heading shows
    // the length as it was typed ("7.5").
    int decimals = 0;
};

// The leading number of `text` (optional blanks, a sign, digits, a point and a fraction), its
// absolute value limited to 3..28; 0 or no number at all leaves 7. What follows the number is
// not looked at.
WindowLength window_length(std::string_view text);

// The whole days of a window of `days`: the fraction cut off, none below 0, and no more than
// a little over a year, which already holds every birthday once.
int whole_days(double days);

}  // namespace kalendici::birthdays
