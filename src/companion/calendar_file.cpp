#include "companion/calendar_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <utility>

#include "birthdays/dates.h"
#include "companion/number_text.h"
#include "platform/base/version.h"

namespace kalendici::companion {

namespace {

using platform::CivilDate;

constexpr std::string_view kCalendarName = "Rođendani";
constexpr std::string_view kDescriptionStart = "Rođendan, datum rođenja ";
constexpr std::string_view kYearly = "FREQ=YEARLY";
// The last day of February: 29 February in a leap year, 28 February in the others. A yearly
// rule from 29 February alone would skip three years in four.
constexpr std::string_view kYearlyLastOfFebruary = "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1";
// Alarms ring at this hour of their day, as calendars set them for all-day events.
constexpr int kAlarmHour = 9;

// FNV-1a, 64 bits: the same person gives the same UID on every machine and in every run.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xCBF29CE484222325) {
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001B3;
    }
    return hash;
}

void append_hexadecimal(std::string& out, std::uint64_t value) {
    std::array<char, 16> digits{};
    for (std::size_t at = digits.size(); at-- > 0; value >>= 4) digits[at] = "0123456789abcdef"[value & 0x0F];
    out.append(digits.data(), digits.size());
}

// A date's eight digits "YYYYMMDD", in a buffer of the caller's: the events of millions of
// people take two each.
std::string_view basic_digits(const CivilDate& date, std::array<char, 8>& digits) {
    int value = date.year * 10000 + date.month * 100 + date.day;
    for (std::size_t at = digits.size(); at-- > 0; value /= 10) digits[at] = static_cast<char>('0' + value % 10);
    return std::string_view(digits.data(), digits.size());
}

CivilDate next_day(const CivilDate& date) {
    if (date.day < platform::days_in_month(date.year, date.month)) return {date.year, date.month, date.day + 1};
    if (date.month < 12) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

// The alarm's time before the event's start (the birthday's midnight): `days` days before,
// at kAlarmHour. "PT9H" on the day, "-PT15H" the day before, "-P2DT15H" three days before.
std::string trigger_for(int days) {
    const int hours_before = days * 24 - kAlarmHour;
    std::string text;
    if (hours_before <= 0) {
        text = "PT";
        append_number(text, -hours_before);
        return text + 'H';
    }
    text = "-P";
    if (hours_before / 24 > 0) {
        append_number(text, hours_before / 24);
        text += 'D';
    }
    if (hours_before % 24 > 0) {
        text += 'T';
        append_number(text, hours_before % 24);
        text += 'H';
    }
    return text;
}

}  // namespace

std::string calendar_stamp_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

CalendarFile::CalendarFile(ContentLines& lines, CalendarChoice choice)
    : lines_(lines),
      choice_(std::move(choice)),
      stamp_line_(content_line("DTSTAMP:" + choice_.stamp)),
      alarm_start_(content_line("BEGIN:VALARM") + content_line("ACTION:DISPLAY")),
      description_start_("DESCRIPTION:" + escaped_text(kDescriptionStart)) {
    if (choice_.alarm_days)
        alarm_end_ = content_line("TRIGGER:" + trigger_for(*choice_.alarm_days)) + content_line("END:VALARM");
    lines_.line("BEGIN:VCALENDAR");
    lines_.line("VERSION:2.0");
    lines_.line("PRODID:-//Kalendici//kalendici ", platform::kProgramVersion, "//HR");
    lines_.line("CALSCALE:GREGORIAN");
    lines_.line("X-WR-CALNAME:", escaped_text(kCalendarName));
}

void CalendarFile::add_person(std::string_view name, const CivilDate& birth) {
    std::array<char, 8> birth_digits{};
    // The UID: the hash of the name and the date of birth, then the year or "yearly".
    uid_start_.assign("UID:kalendici-");
    append_hexadecimal(uid_start_, fnv1a(basic_digits(birth, birth_digits), fnv1a("\n", fnv1a(name))));
    uid_start_ += '-';
    summary_name_.clear();
    append_escaped_text(summary_name_, name);
    // "Rođendan\, datum rođenja 17.5.1980.": the date's digits and points need no escaping.
    description_.assign(description_start_);
    append_number(description_, birth.day);
    description_ += '.';
    append_number(description_, birth.month);
    description_ += '.';
    append_number(description_, birth.year);
    description_ += '.';
    if (choice_.recurring) {
        const bool last_of_february = birth.month == 2 && birth.day == 29;
        add_event("yearly", birth, {}, last_of_february ? kYearlyLastOfFebruary : kYearly);
        return;
    }
    for (int year = std::max(choice_.first_year, birth.year); year <= choice_.last_year; ++year) {
        // " (46)" and the year, without a text built on the heap for each event.
        std::array<char, 24> age{' ', '('};
        char* const age_end = std::to_chars(age.data() + 2, age.data() + age.size() - 1, year - birth.year).ptr;
        *age_end = ')';
        std::array<char, 8> year_digits{};
        const char* const year_end =
            std::to_chars(year_digits.data(), year_digits.data() + year_digits.size(), year).ptr;
        add_event(std::string_view(year_digits.data(), static_cast<std::size_t>(year_end - year_digits.data())),
                  birthdays::birthday_in(year, birth.month, birth.day),
                  std::string_view(age.data(), static_cast<std::size_t>(age_end + 1 - age.data())), {});
    }
}

void CalendarFile::add_event(std::string_view year, const CivilDate& day, std::string_view summary_end,
                             std::string_view rule) {
    std::array<char, 8> start{};
    std::array<char, 8> end{};
    lines_.lines("BEGIN:VEVENT\r\n");
    lines_.line(uid_start_, year);
    lines_.lines(stamp_line_);
    lines_.line("DTSTART;VALUE=DATE:", basic_digits(day, start));
    lines_.line("DTEND;VALUE=DATE:", basic_digits(next_day(day), end));
    if (!rule.empty()) lines_.line("RRULE:", rule);
    lines_.line("SUMMARY:", summary_name_, summary_end);
    lines_.line(description_);
    lines_.lines("TRANSP:TRANSPARENT\r\n");
    if (choice_.alarm_days) {
        lines_.lines(alarm_start_);
        lines_.line("DESCRIPTION:", summary_name_, summary_end);
        lines_.lines(alarm_end_);
    }
    lines_.lines("END:VEVENT\r\n");
}

void CalendarFile::finish() { lines_.line("END:VCALENDAR"); }

}  // namespace kalendici::companion
