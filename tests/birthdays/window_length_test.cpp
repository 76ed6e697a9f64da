// The window's length as kalendic's parameter and kalendici's list read it.
#include "birthdays/window_length.h"

#include <gtest/gtest.h>

namespace kalendici::birthdays {
namespace {

// The first field is the text as a user gives it; the other three are what the length, its
// decimals and its whole days must come out as.
struct LengthCase {
    const char* text;
    double days;
    int decimals;
    int whole_days;
};

// A number below 3 is raised to 3 and one above 28 cut to 28, a sign is dropped, and zero or text
// without a leading number gives 7. A limited value loses its decimals: "28.25" gives 28 with
// none, while "27.25" keeps two.
const LengthCase kCases[] = {
    {"", 7, 0, 7},
    {"10", 10, 0, 10},
    {"40", 28, 0, 28},
    {"28", 28, 0, 28},
    {"3", 3, 0, 3},
    {"1", 3, 0, 3},
    {"2", 3, 0, 3},
    {"-5", 5, 0, 5},
    {"+6", 6, 0, 6},
    {"0", 7, 0, 7},
    {"-0", 7, 0, 7},
    {"abc", 7, 0, 7},
    {"u", 7, 0, 7},
    {"7.5", 7.5, 1, 7},
    {"-7.5", 7.5, 1, 7},
    {".5", 3, 0, 3},
    {"12.", 12, 0, 12},
    {"  12", 12, 0, 12},
    {"27.25", 27.25, 2, 27},
    // The decimals count every character after the point, as the heading shows them.
    {"7.5/U", 7.5, 3, 7},
    {"28.25", 28, 0, 28},
    {"40.5", 28, 0, 28},
    {"0.5", 3, 0, 3},
    {"99999999999999999999999", 28, 0, 28},
    {"/x", 7, 0, 7},
    {"5/U", 5, 0, 5},
    {"14 days", 14, 0, 14},
};

TEST(WindowLength, TheLeadingNumberLimitedToThreeToTwentyEightDays) {
    for (const LengthCase& c : kCases) {
        // The quotes make an empty text and leading blanks visible in a failure's trace.
        SCOPED_TRACE(std::string("\"") + c.text + '"');
        const WindowLength length = window_length(c.text);
        EXPECT_DOUBLE_EQ(length.days, c.days);
        EXPECT_EQ(length.decimals, c.decimals);
        EXPECT_EQ(whole_days(length.days), c.whole_days);
    }
}

TEST(WindowLength, WholeDaysCutTheFractionAndStayWithinAYearAndMore) {
    EXPECT_EQ(whole_days(0), 0);
    EXPECT_EQ(whole_days(-3), 0);
    EXPECT_EQ(whole_days(0.9), 0);
    EXPECT_EQ(whole_days(365.99), 365);
    EXPECT_EQ(whole_days(100000), 400);
}

}  // namespace
}  // namespace kalendici::birthdays
