/*
 * Converts between Julian day numbers, calendar dates and texts, and settles where a birthday of
 * 29 February falls. Writing starts from a string that already has its separators and overwrites
 * the digit places. Reading collects numbers, checks their ranges, and only then computes a Julian
 * day. A text that fails gives 0, which DTOC in turn shows as blanks between separators. Nothing
 * is kept between calls.
 */
#include "birthdays/dates.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/base/julian_day.h"

namespace kalendici::birthdays {

namespace {

constexpr int kFirstYear = 100;
constexpr int kEndYear = 3000;
// Larger runs of digits make no valid day, month or year; they are held at this value.
constexpr long kRunLimit = 1'000'000;

// The value must lie in 0..99: 100 would put ':' in the first place. The text must already reach
// past both places.
void put_two_digits(std::string& text, std::size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
}

void put_four_digits(std::string& text, std::size_t at, int value) {
    put_two_digits(text, at, value / 100);
    put_two_digits(text, at + 2, value % 100);
}

// "YYYY-MM-DD", or "YYYYMMDD" without the hyphens. Exports write millions of these: the digits
// are put by hand, not through a format.
std::string digits_of(const platform::CivilDate& date, bool hyphens) {
    std::string text = hyphens ? "0000-00-00" : "00000000";
    // Each hyphen moves what follows by one: month and day start at 5 and 8 with hyphens, at 4 and
    // 6 without.
    const std::size_t hyphen = hyphens ? 1 : 0;
    put_four_digits(text, 0, date.year);
    put_two_digits(text, 4 + hyphen, date.month);
    put_two_digits(text, 6 + 2 * hyphen, date.day);
    return text;
}

}  // namespace

std::string DTOC(std::int32_t date, DateFormat format) {
    const bool day_first = format == DateFormat::day_month_year;
    std::string text = day_first ? "  .  .  " : "  /  /  ";
    if (date == 0) return text;
    const platform::CivilDate civil = platform::civil_date(date);
    put_two_digits(text, day_first ? 0 : 3, civil.day);
    put_two_digits(text, day_first ? 3 : 0, civil.month);
    // The second remainder keeps a negative year within 0..99, as put_two_digits needs.
    put_two_digits(text, 6, (civil.year % 100 + 100) % 100);
    return text;
}

std::int32_t CTOD(std::string_view text, DateFormat format, TwoDigitYears years) {
    std::array<long, 3> runs = {0, 0, 0};
    std::size_t found = 0;
    std::size_t i = 0;
    while (found < runs.size()) {
        while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
        if (i == text.size()) break;
        long value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Held at the limit, a long run cannot overflow: the next step reaches at most
            // 10,000,009.
            value = std::min(value * 10 + (text[i] - '0'), kRunLimit);
        }
        runs[found++] = value;
    }
    const bool day_first = format == DateFormat::day_month_year;
    const long day = runs[day_first ? 0 : 1];
    const long month = runs[day_first ? 1 : 0];
    long year = runs[2];
    const bool year_given = found == runs.size();
    // The value decides, not the digits typed: "0069" counts as 69 too. A missing year is 0, so
    // "31.05" with the day first gives 31 May 1900.
    if ((day != 0 || month != 0 || year != 0) && year < 100) {
        if (years.today != 0 && year_given) {
            const platform::CivilDate today = platform::civil_date(years.today);
            year += today.year - today.year % 100;
            // With today 5 March 2026, "06.03.26" first becomes 2026, lies after today and drops
            // to 1926.
            if (std::tuple(year, month, day) > std::tuple<long, long, long>(today.year, today.month, today.day))
                year -= 100;
        } else {
            year += 1900;
        }
    }
    // The month's range is tested before days_in_month is asked for its length.
    if (year < kFirstYear || year >= kEndYear || month < 1 || month > 12 || day < 1 ||
        day > platform::days_in_month(static_cast<int>(year), static_cast<int>(month))) {
        return 0;
    }
    return platform::julian_day(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

platform::CivilDate birthday_in(int year, int month, int day) {
    // BirthdayWindow tells from the returned day 28 that those born on 29 February join this day.
    if (month == 2 && day == 29 && !platform::is_leap_year(year)) return {year, 2, 28};
    return {year, month, day};
}

std::string iso_date_text(const platform::CivilDate& date) { return digits_of(date, true); }

std::string basic_date_text(const platform::CivilDate& date) { return digits_of(date, false); }

std::int32_t date_of_iso_text(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
    const auto number = [text](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t at = from; at < from + length; ++at) {
            // The -1 fails the range checks below, so a sign or blank among the digits gives the
            // empty date.
            if (text[at] < '0' || text[at] > '9') return -1;
            value = value * 10 + (text[at] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > platform::days_in_month(year, month)) return 0;
    return platform::julian_day(year, month, day);
}

}  // namespace kalendici::birthdays
