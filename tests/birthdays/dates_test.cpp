/*
 * Checks the conversions between birth dates as text and as Julian day numbers, and the arithmetic
 * they rest on, mostly by running tables of cases through the functions. Expected dates are built
 * with julian_day, so the test that ties it to known day numbers and to its inverse civil_date
 * supports the others. Day number 0 is the empty date throughout, and both parsers also return it
 * for text they reject. The last test joins the pieces: it derives the ordering key by printing a
 * day with DTOC and reading part of that text back with CTOD.
 */
#include "birthdays/dates.h"

#include <gtest/gtest.h>

#include "birthdays/ordering_key.h"
#include "platform/base/julian_day.h"

namespace kalendici::birthdays {
namespace {

using platform::julian_day;
constexpr DateFormat kDmy = DateFormat::day_month_year;
constexpr DateFormat kMdy = DateFormat::month_day_year;

TEST(Dates, TextToDate) {
    const std::int32_t kApril2026 = julian_day(2026, 4, 15);
    struct Case {
        const char* text;
        DateFormat format;
        // With 0 a year below 100 simply counts from 1900, so 00 gives 1900. With a real day the
        // century is chosen relative to it. A missing year means 1900 either way.
        std::int32_t today;
        std::int32_t date;
    };
    // On 15 April 2026, "15.03.26" is already past and stays in 2026, while "15.03.27" would lie
    // ahead and becomes 1927. A year of 100 or more is taken as written, and leading zeros don't
    // count: 0069 is still 69, hence 1969.
    const Case cases[] = {
        {"31.05.69", kDmy, 0, julian_day(1969, 5, 31)},
        {"05/31/69", kMdy, 0, julian_day(1969, 5, 31)},
        {"31.05", kDmy, 0, julian_day(1900, 5, 31)},
        {"29.02", kDmy, 0, 0},
        {"  .  ", kDmy, 0, 0},
        {"  .  .  ", kDmy, 0, 0},
        {"", kDmy, 0, 0},
        {"29.02.98", kDmy, 0, 0},
        {"29.02.96", kDmy, 0, julian_day(1996, 2, 29)},
        {"29.02.2000", kDmy, 0, julian_day(2000, 2, 29)},
        {"29.02.1900", kDmy, 0, 0},
        {"31.04.69", kDmy, 0, 0},
        {"00.05.69", kDmy, 0, 0},
        {"15.13.69", kDmy, 0, 0},
        {"01.01.00", kDmy, 0, julian_day(1900, 1, 1)},
        {"01.01.99", kDmy, 0, julian_day(1999, 1, 1)},
        {"01.01.100", kDmy, 0, julian_day(100, 1, 1)},
        {"31.12.2999", kDmy, 0, julian_day(2999, 12, 31)},
        {"01.01.3000", kDmy, 0, 0},
        {"00.00.00", kDmy, 0, 0},
        // Runs of digits separated by anything, and a fourth run ignored.
        {"x7/y8z-1970/55", kDmy, 0, julian_day(1970, 8, 7)},
        {" 7 8 70", kDmy, 0, julian_day(1970, 8, 7)},
        {"310569", kDmy, 0, 0},
        {"0031.0005.0069", kDmy, 0, julian_day(1969, 5, 31)},
        {"99999999999999999999.1.1", kDmy, 0, 0},
        // Years read into the latest hundred years that put the date on or before today.
        {"15.03.10", kDmy, kApril2026, julian_day(2010, 3, 15)},
        {"15.03.26", kDmy, kApril2026, julian_day(2026, 3, 15)},
        {"15.03.27", kDmy, kApril2026, julian_day(1927, 3, 15)},
        {"15.03.00", kDmy, kApril2026, julian_day(2000, 3, 15)},
        {"15.03.99", kDmy, julian_day(2000, 6, 1), julian_day(1999, 3, 15)},
        {"15.03.1969", kDmy, kApril2026, julian_day(1969, 3, 15)},
        {"15.03", kDmy, kApril2026, julian_day(1900, 3, 15)},
        {"29.02", kDmy, kApril2026, 0},
        {"  .  .  ", kDmy, kApril2026, 0},
        // Both sides of the day: never a birth date after today.
        {"25.12.26", kDmy, julian_day(2026, 12, 24), julian_day(1926, 12, 25)},
        {"25.12.26", kDmy, julian_day(2026, 12, 25), julian_day(2026, 12, 25)},
        {"25.12.26", kDmy, julian_day(2026, 12, 26), julian_day(2026, 12, 25)},
        {"01.01.27", kDmy, julian_day(2026, 12, 31), julian_day(1927, 1, 1)},
        {"01.01.27", kDmy, julian_day(2027, 1, 1), julian_day(2027, 1, 1)},
        {"24.12.26", kDmy, julian_day(2026, 12, 24), julian_day(2026, 12, 24)},
        {"12/25/26", kMdy, julian_day(2026, 12, 24), julian_day(1926, 12, 25)},
        // 29 February of a century year still to come falls into a century without it.
        {"29.02.00", kDmy, julian_day(2000, 2, 28), 0},
        {"29.02.00", kDmy, julian_day(2000, 2, 29), julian_day(2000, 2, 29)},
    };
    for (const Case& c : cases) {
        // The quotes make blank and empty texts visible in a failure message.
        EXPECT_EQ(CTOD(c.text, c.format, {c.today}), c.date) << '"' << c.text << "\" on day " << c.today;
    }
}

// The text keeps only two digits of the year, so it can't always be read back: 2 January 2000
// prints as "02.01.00", which CTOD without a current day takes for 1900. The empty date keeps its
// separators between blanks, a form CTOD reads as 0 again.
TEST(Dates, DateToText) {
    struct Case {
        std::int32_t date;
        DateFormat format;
        const char* text;
    };
    const Case cases[] = {
        {julian_day(1969, 5, 31), kDmy, "31.05.69"},
        {julian_day(1969, 5, 31), kMdy, "05/31/69"},
        {julian_day(2000, 1, 2), kDmy, "02.01.00"},
        {julian_day(2026, 12, 23), kMdy, "12/23/26"},
        {julian_day(1900, 2, 28), kDmy, "28.02.00"},
        {0, kDmy, "  .  .  "},
        {0, kMdy, "  /  /  "},
    };
    for (const Case& c : cases) EXPECT_EQ(DTOC(c.date, c.format), c.text) << c.text;
}

TEST(Dates, JulianDayNumbersRoundTrip) {
    // These fixed points are needed because the loop below only proves that the two functions are
    // inverses; an offset shared by both would pass it.
    EXPECT_EQ(julian_day(2000, 1, 1), 2451545);
    EXPECT_EQ(julian_day(1858, 11, 17), 2400001);  // day 0 of the modified Julian days
    EXPECT_EQ(julian_day(-4713, 11, 24), 0);       // the empty date's day, 4714 BC
    // From well before the empty date (the empty date less some days) to 3000.
    for (std::int32_t day = -100'000; day <= julian_day(3000, 1, 1); ++day) {
        const platform::CivilDate date = platform::civil_date(day);
        // ASSERT stops at the first mismatch, which matters in a loop over nearly three million
        // days.
        ASSERT_EQ(julian_day(date.year, date.month, date.day), day);
        ASSERT_GE(date.day, 1);
        ASSERT_LE(date.day, platform::days_in_month(date.year, date.month));
    }
}

// Days count from 0 for Sunday to 6 for Saturday, which fits (day + 1) mod 7: 2451546 mod 7 is 6.
TEST(Dates, WeekdaysFromSundayOn) {
    EXPECT_EQ(platform::weekday(julian_day(2000, 1, 1)), 6);  // a Saturday
    EXPECT_EQ(platform::weekday(julian_day(2026, 12, 26)), 6);
    EXPECT_EQ(platform::weekday(julian_day(2025, 3, 10)), 1);  // a Monday
    EXPECT_EQ(platform::weekday(julian_day(1, 1, 1)), 1);
    EXPECT_EQ(platform::weekday(0), 1);  // the empty date's day, a Monday
    // Numbers below zero must still give a weekday from 0 to 6.
    EXPECT_EQ(platform::weekday(-1), 0);
}

TEST(Dates, IsoDateTexts) {
    struct Case {
        const char* text;
        std::int32_t date;
    };
    // Unlike CTOD, this reader takes one exact form: four, two and two digits joined by hyphens,
    // with nothing before or after. Year 0000 is refused too.
    const Case cases[] = {
        {"2026-12-26", julian_day(2026, 12, 26)},
        {"2024-02-29", julian_day(2024, 2, 29)},
        {"0001-01-01", julian_day(1, 1, 1)},
        {"9999-12-31", julian_day(9999, 12, 31)},
        {"2025-02-29", 0},
        {"2025-04-31", 0},
        {"2025-13-01", 0},
        {"2025-00-10", 0},
        {"0000-01-01", 0},
        {"2025-1-1", 0},
        {"2025-01-01 ", 0},
        {"20250101", 0},
        {"2025/01/01", 0},
        {"+025-01-01", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(date_of_iso_text(c.text), c.date) << c.text;
    EXPECT_EQ(iso_date_text({2026, 1, 5}), "2026-01-05");
    // Years below 1000 are padded to four digits, which the ISO reader requires.
    EXPECT_EQ(iso_date_text({987, 12, 31}), "0987-12-31");
    EXPECT_EQ(basic_date_text({2028, 2, 29}), "20280229");
    EXPECT_EQ(basic_date_text({100, 10, 1}), "01001001");
}

TEST(Dates, TwentyNinthOfFebruaryFallsOnTheTwentyEighthInACommonYear) {
    EXPECT_EQ(birthday_in(2025, 2, 29).day, 28);
    EXPECT_EQ(birthday_in(2024, 2, 29).day, 29);
    // 2100 is a common year, being divisible by 100 but not by 400; 2000 is a leap year.
    EXPECT_EQ(birthday_in(2100, 2, 29).day, 28);
    EXPECT_EQ(birthday_in(2000, 2, 29).day, 29);
    EXPECT_EQ(birthday_in(2025, 2, 28).day, 28);
    EXPECT_EQ(birthday_in(2025, 3, 1).month, 3);
}

// The key is the text rule itself: the first five characters of "dd.mm.yy" read back as a date.
TEST(Dates, TheOrderingKeyIsTheDayAndMonthIn1900) {
    // This is the number of 31 December 1899, so subtracting it turns a day of 1900 into its place
    // in the year, counted from 1.
    const std::int32_t in_1900 = julian_day(1900, 1, 1) - 1;
    // The range covers a common year and the leap year 2000, so 29 February is among the days
    // compared.
    for (std::int32_t day = julian_day(1999, 1, 1); day <= julian_day(2001, 1, 1); ++day) {
        // Five characters drop the year, and CTOD then supplies 1900. For 1 March 2000 the text is
        // "01.03", giving 1 March 1900 and key 60, the same as for 1 March 1999.
        const std::int32_t by_text = CTOD(DTOC(day, kDmy).substr(0, 5), kDmy);
        // A zero must be kept as it is, since subtracting from it would give a large negative key.
        ASSERT_EQ(ordering_key(day), by_text == 0 ? 0 : by_text - in_1900) << DTOC(day, kDmy);
    }
    EXPECT_EQ(ordering_key(0), 0);
    // 1900 had no 29 February, so people born on that day share key 0 with those who have no date.
    EXPECT_EQ(ordering_key(julian_day(1980, 2, 29)), 0);
    EXPECT_EQ(ordering_key(julian_day(1950, 1, 1)), 1);
    EXPECT_EQ(ordering_key(julian_day(1950, 12, 31)), 365);
}

}  // namespace
}  // namespace kalendici::birthdays
