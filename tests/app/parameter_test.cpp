#include "app/parameter.h"

#include <gtest/gtest.h>

namespace kalendici::app {
namespace {

struct ParameterCase {
    const char* UPITNIK;
    Mode mode;
    double days;
    int decimals;
};

const ParameterCase kCases[] = {
    {"", Mode::reminder, 7, 0},
    {"10", Mode::reminder, 10, 0},
    {"40", Mode::reminder, 28, 0},
    {"1", Mode::reminder, 3, 0},
    {"2", Mode::reminder, 3, 0},
    {"-5", Mode::reminder, 5, 0},
    {"0", Mode::reminder, 7, 0},
    {"abc", Mode::reminder, 7, 0},
    {"u", Mode::reminder, 7, 0},
    {"U", Mode::reminder, 7, 0},
    {"7.5", Mode::reminder, 7.5, 1},
    {"  12", Mode::reminder, 12, 0},
    {"27.25", Mode::reminder, 27.25, 2},
    {"28.25", Mode::reminder, 28, 0},
    {"40.5", Mode::reminder, 28, 0},
    {"0.5", Mode::reminder, 3, 0},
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
};

TEST(Parameter, NumberThenEntrySwitchThenHelpSwitch) {
    for (const ParameterCase& c : kCases) {
        const Choice choice = read_parameter(c.UPITNIK);
        EXPECT_EQ(choice.mode, c.mode) << '"' << c.UPITNIK << '"';
        EXPECT_DOUBLE_EQ(choice.BRDANA.days, c.days) << '"' << c.UPITNIK << '"';
        EXPECT_EQ(choice.BRDANA.decimals, c.decimals) << '"' << c.UPITNIK << '"';
    }
}

TEST(Parameter, ASignedFractionKeepsItsDecimals) {
    EXPECT_EQ(read_parameter("-7.5").BRDANA.decimals, 1);
    EXPECT_DOUBLE_EQ(read_parameter("-7.5").BRDANA.days, 7.5);
}

}  // namespace
}  // namespace kalendici::app
