#include "app/parameter.h"

#include <gtest/gtest.h>

namespace kalendici::app {
namespace {

// The number is read by the window's own rule (tests/birthdays/window_length_test.cpp); here,
// that the parameter hands it over beside the switches.
struct ParameterCase {
    const char* UPITNIK;
    Mode mode;
    double days;
    int decimals;
    bool usual_option = false;
};

const ParameterCase kCases[] = {
    {"", Mode::reminder, 7, 0},
    {"10", Mode::reminder, 10, 0},
    {"7.5", Mode::reminder, 7.5, 1},
    {"40", Mode::reminder, 28, 0},
    {"u", Mode::reminder, 7, 0},
    {"U", Mode::reminder, 7, 0},
    {"/x", Mode::reminder, 7, 0},
    {"/U", Mode::entry, 7, 0},
    {"/u", Mode::entry, 7, 0},
    {"x/Uy", Mode::entry, 7, 0},
    {"5/U", Mode::entry, 5, 0},
    {"/u/?", Mode::entry, 7, 0},
    {"/?", Mode::help, 7, 0},
    {"/h", Mode::help, 7, 0},
    {"/H", Mode::help, 7, 0},
    {"/Help", Mode::help, 7, 0},
    {"12/?", Mode::help, 12, 0},
    // The usual options, only as the whole parameter; anything else is read as before.
    {"--help", Mode::help, 7, 0, true},
    {"-h", Mode::help, 7, 0, true},
    {"--version", Mode::version, 7, 0, true},
    {"--helper", Mode::reminder, 7, 0},
    {"x--help", Mode::reminder, 7, 0},
    {"--help ", Mode::reminder, 7, 0},
    {"--HELP", Mode::reminder, 7, 0},
    {"-H", Mode::reminder, 7, 0},
    {"--version/U", Mode::entry, 7, 0},
    {"-h/?", Mode::help, 7, 0},
};

TEST(Parameter, NumberThenEntrySwitchThenHelpSwitch) {
    for (const ParameterCase& c : kCases) {
        const Choice choice = read_parameter(c.UPITNIK);
        EXPECT_EQ(choice.mode, c.mode) << '"' << c.UPITNIK << '"';
        EXPECT_DOUBLE_EQ(choice.BRDANA.days, c.days) << '"' << c.UPITNIK << '"';
        EXPECT_EQ(choice.BRDANA.decimals, c.decimals) << '"' << c.UPITNIK << '"';
        EXPECT_EQ(choice.usual_option, c.usual_option) << '"' << c.UPITNIK << '"';
    }
}

}  // namespace
}  // namespace kalendici::app
