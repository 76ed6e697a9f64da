#include "birthdays/window_length.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kalendici::birthdays {

namespace {

constexpr double kShortest = 3;
constexpr double kLongest = 28;
// Longer windows than a year list nobody more: every birthday falls once in any 366 days.
constexpr double kLongestWhole = 400;

bool is_digit(char character) { return character >= '0' && character <= '9'; }

// Optional leading blanks, an optional sign, digits, an optional point and fraction; a text
// that does not start with a number gives 0.
WindowLength leading_number(std::string_view text) {
    std::size_t position = text.find_first_not_of(' ');
    if (position == std::string_view::npos) return {0, 0};
    const std::size_t start = position;
    if (text[position] == '+' || text[position] == '-') ++position;
    const std::size_t digits_start = position;
    while (position < text.size() && is_digit(text[position])) ++position;
    bool has_digits = position > digits_start;
    std::size_t point = std::string_view::npos;
    if (position < text.size() && text[position] == '.') {
        point = position++;
        const std::size_t fraction_start = position;
        while (position < text.size() && is_digit(text[position])) ++position;
        has_digits = has_digits || position > fraction_start;
    }
    if (!has_digits) return {0, 0};
    WindowLength number;
    number.days = std::strtod(std::string(text.substr(start, position - start)).c_str(), nullptr);
    // As many decimals as the text has after its point, whatever follows the number.
    number.decimals = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    return number;
}

}  // namespace

WindowLength window_length(std::string_view text) {
    const WindowLength number = leading_number(text);
    if (number.days == 0) return {};
    const double days = std::fabs(number.days);
    if (days > kLongest) return {kLongest, 0};
    if (days < kShortest) return {kShortest, 0};
    return {days, number.decimals};
}

int whole_days(double days) { return static_cast<int>(std::trunc(std::clamp(days, 0.0, kLongestWhole))); }

}  // namespace kalendici::birthdays
