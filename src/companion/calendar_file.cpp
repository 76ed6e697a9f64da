#include "companion/calendar_file.h"

#include <cstdint>
#include <ctime>
#include <utility>

#include "birthdays/dates.h"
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

std::string hexadecimal(std::uint64_t value) {
    std::string text(16, '0');
    for (std::size_t at = text.size(); at-- > 0; value >>= 4) text[at] = "0123456789abcdef"[value & 0x0F];
    return text;
}

// "17.5.1980."
std::string spoken_date(const CivilDate& date) {
    return std::to_string(date.day) + '.' + std::to_string(date.month) + '.' + std::to_string(date.year) + '.';
}

CivilDate next_day(const CivilDate& date) {
    return platform::civil_date(platform::julian_day(date.year, date.month, date.day) + 1);
}

// The alarm's time before the event's start (the birthday's midnight): `days` days before,
// at kAlarmHour. "PT9H" on the day, "-PT15H" the day before, "-P2DT15H" three days before.
std::string trigger_for(int days) {
    const int hours_before = days * 24 - kAlarmHour;
    if (hours_before <= 0) return "PT" + std::to_string(-hours_before) + "H";
    std::string text = "-P";
    if (hours_before / 24 > 0) text += std::to_string(hours_before / 24) + "D";
    if (hours_before % 24 > 0) text += "T" + std::to_string(hours_before % 24) + "H";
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

CalendarFile::CalendarFile(ContentLines& lines, CalendarChoice choice) : lines_(lines), choice_(std::move(choice)) {
    if (choice_.alarm_days) trigger_ = trigger_for(*choice_.alarm_days);
    lines_.line("BEGIN:VCALENDAR");
    lines_.line("VERSION:2.0");
    lines_.line("PRODID:-//Kalendici//kalendici ", platform::kProgramVersion, "//HR");
    lines_.line("CALSCALE:GREGORIAN");
    lines_.line("X-WR-CALNAME:", escaped_text(kCalendarName));
}

void CalendarFile::add_person(std::string_view name, const CivilDate& birth) {
    const std::string birth_text = birthdays::basic_date_text(birth);
    // The UID: the hash of the name and the date of birth, then the year or "yearly".
    std::string hashed(name);
    hashed += '\n';
    hashed += birth_text;
    const std::string uid_start = "UID:kalendici-" + hexadecimal(fnv1a(hashed)) + "-";
    const std::string summary_name = escaped_text(name);
    const std::string description = escaped_text(std::string(kDescriptionStart) + spoken_date(birth));
    if (choice_.recurring) {
        const bool last_of_february = birth.month == 2 && birth.day == 29;
        add_event(uid_start, "yearly", birth, summary_name, {}, description,
                  last_of_february ? kYearlyLastOfFebruary : kYearly);
        return;
    }
    for (int year = std::max(choice_.first_year, birth.year); year <= choice_.last_year; ++year) {
        const std::string age = " (" + std::to_string(year - birth.year) + ")";
        add_event(uid_start, std::to_string(year), birthdays::birthday_in(year, birth.month, birth.day), summary_name,
                  age, description, {});
    }
}

void CalendarFile::add_event(const std::string& uid_start, std::string_view year, const CivilDate& day,
                             std::string_view summary_name, std::string_view summary_end, std::string_view description,
                             std::string_view rule) {
    lines_.line("BEGIN:VEVENT");
    lines_.line(uid_start, year);
    lines_.line("DTSTAMP:", choice_.stamp);
    lines_.line("DTSTART;VALUE=DATE:", birthdays::basic_date_text(day));
    lines_.line("DTEND;VALUE=DATE:", birthdays::basic_date_text(next_day(day)));
    if (!rule.empty()) lines_.line("RRULE:", rule);
    lines_.line("SUMMARY:", summary_name, summary_end);
    lines_.line("DESCRIPTION:", description);
    lines_.line("TRANSP:TRANSPARENT");
    if (choice_.alarm_days) {
        lines_.line("BEGIN:VALARM");
        lines_.line("ACTION:DISPLAY");
        lines_.line("DESCRIPTION:", summary_name, summary_end);
        lines_.line("TRIGGER:", trigger_);
        lines_.line("END:VALARM");
    }
    lines_.line("END:VEVENT");
}

void CalendarFile::finish() { lines_.line("END:VCALENDAR"); }

}  // namespace kalendici::companion
