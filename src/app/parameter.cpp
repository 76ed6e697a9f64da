#include "app/parameter.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kalendici::app {

namespace {

struct LeadingNumber {
    double value = 0;
    int decimals = 0;  // the characters after the decimal point, as many as the text has
};

bool is_digit(char character) { return character >= '0' && character <= '9'; }

// Optional leading blanks, an optional sign, digits, an optional point and fraction; a text
// that does not start with a number gives 0.
LeadingNumber leading_number(std::string_view text) {
    std::size_t position = text.find_first_not_of(' ');
    if (position == std::string_view::npos) return {};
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
    if (!has_digits) return {};
    LeadingNumber number;
    number.value = std::strtod(std::string(text.substr(start, position - start)).c_str(), nullptr);
    if (point != std::string_view::npos) number.decimals = static_cast<int>(text.size() - point - 1);
    return number;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

Choice read_parameter(std::string_view UPITNIK) {
    Choice choice;
    const LeadingNumber number = leading_number(UPITNIK);
    if (number.value != 0) {
        choice.BRDANA = {std::fabs(number.value), number.decimals};
        if (choice.BRDANA.days > 28)
            choice.BRDANA = {28, 0};
        else if (choice.BRDANA.days < 3)
            choice.BRDANA = {3, 0};
    }
    if (contains(UPITNIK, "/u") || contains(UPITNIK, "/U"))
        choice.mode = Mode::entry;
    else if (contains(UPITNIK, "/?") || contains(UPITNIK, "/h") || contains(UPITNIK, "/H"))
        choice.mode = Mode::help;
    return choice;
}

}  // namespace kalendici::app
