// kalendici list [n] [--tsv] [--date YYYY-MM-DD]: the reminder in lines of text, for scripts,
// mail, the message of the day and screen readers. The people are the reminder's (the
// birthdays layer's window), listed in the order of the days.
#include <algorithm>
#include <string>
#include <vector>

#include "birthdays/birthday_window.h"
#include "birthdays/dates.h"
#include "birthdays/window_length.h"
#include "companion/command.h"
#include "companion/command_line.h"
#include "companion/output.h"
#include "platform/base/local_clock.h"
#include "platform/base/messages.h"
#include "platform/base/program_letters.h"
#include "toolkit/croatian_text.h"

namespace kalendici::companion {

namespace {

using birthdays::Birthday;
using platform::Message;
using platform::message;

constexpr OptionSpec kOptions[] = {{"tsv", false}, {"date", true}};

constexpr std::string_view kHelp =
    "Uporaba: kalendici list [n] [--tsv] [--date GGGG-MM-DD]\n"
    "\n"
    "Današnji rođendani i rođendani sljedećih n - 1 dana, isti ljudi koje pokazuje kalendic,\n"
    "u tri retka teksta: datum, današnji rođendani, rođendani sljedećih dana po danima.\n"
    "n se čita kao parametar programa kalendic: 7 ako nije zadan, od 3 do 28.\n"
    "\n"
    "Opcije:\n"
    "  --tsv              redak po osobi, polja odvojena tabulatorom: datum rođendana\n"
    "                     (GGGG-MM-DD), dana do njega, godine, ime (UTF-8); bez zaglavlja\n"
    "  --date GGGG-MM-DD  popis kakav je toga dana\n"
    "\n"
    "Izlazni status: 0 i kad nitko nema rođendan; 1 kad se tablica ne može koristiti;\n"
    "2 neispravan naredbeni redak.\n";

// The sentences' words.
constexpr std::string_view kTodayOne = "Danas rođendan ima ";
constexpr std::string_view kTodayMany = "Danas rođendan imaju ";
constexpr std::string_view kTodayNobody = "Danas nitko nema rođendan.";
constexpr std::string_view kNextOne = "Sljedećih dana rođendan ima: ";
constexpr std::string_view kNextMany = "Sljedećih dana rođendan imaju: ";
constexpr std::string_view kNextNobody = "Sljedećih dana nitko nema rođendan.";
constexpr std::string_view kAnd = " i ";
constexpr std::string_view kBetweenPeople = ", ";
constexpr std::string_view kBetweenDays = "; ";

// The day to list as, with its weekday: --date, or today on the local clock.
platform::LocalTime listed_day(const Invocation& invocation) {
    const std::optional<std::string> given = invocation.value_of("date");
    if (!given) return platform::current_local_time();
    const std::int32_t date = birthdays::date_of_iso_text(*given);
    if (date == 0) throw UsageError(message(Message::usage_invalid_date, {"--date", *given}));
    const platform::CivilDate civil = platform::civil_date(date);
    platform::LocalTime day;
    day.year = civil.year;
    day.month = civil.month;
    day.day = civil.day;
    day.weekday = platform::weekday(date);
    return day;
}

// The window's people in the order of the days: today's first, then tomorrow's and so on
// across the end of the year; those of one day in the window's order.
std::vector<Birthday> in_order_of_days(const birthdays::BirthdayWindow& window) {
    std::vector<Birthday> people;
    people.reserve(window.size());
    for (std::size_t place = 0; place < window.size(); ++place) people.push_back(window[place]);
    std::stable_sort(people.begin(), people.end(),
                     [](const Birthday& a, const Birthday& b) { return a.days_from_today < b.days_from_today; });
    return people;
}

std::string name_of(const Birthday& birthday) {
    return platform::utf8_of_program_text(toolkit::trim_blanks(birthday.name));
}

// "Ana Horvat (46)", as the reminder's rows name a person.
void append_person(std::string& text, const Birthday& birthday) {
    text += name_of(birthday);
    text += " (";
    text += std::to_string(birthday.age);
    text += ')';
}

// The people from `first` to `last` as a list: "A, B i C".
void append_people(std::string& text, const Birthday* first, const Birthday* last) {
    for (const Birthday* person = first; person != last; ++person) {
        if (person != first) text += person + 1 == last ? kAnd : kBetweenPeople;
        append_person(text, *person);
    }
}

std::string today_sentence(const Birthday* first, const Birthday* last) {
    if (first == last) return std::string(kTodayNobody);
    std::string text(last - first == 1 ? kTodayOne : kTodayMany);
    append_people(text, first, last);
    return text + '.';
}

// "Sljedećih dana rođendan imaju: 28.12. Ivo Kovač (76) i Ana Horvat (3); 1.1. Maja Perić (30)."
std::string next_days_sentence(const Birthday* first, const Birthday* last) {
    if (first == last) return std::string(kNextNobody);
    std::string text(last - first == 1 ? kNextOne : kNextMany);
    for (const Birthday* day_first = first; day_first != last;) {
        const Birthday* day_last = std::find_if(day_first, last, [day_first](const Birthday& person) {
            return person.days_from_today != day_first->days_from_today;
        });
        if (day_first != first) text += kBetweenDays;
        text += std::to_string(day_first->day.day) + '.' + std::to_string(day_first->day.month) + ". ";
        append_people(text, day_first, day_last);
        day_first = day_last;
    }
    return text + '.';
}

std::string sentences(const platform::LocalTime& day, const std::vector<Birthday>& people) {
    const Birthday* first = people.data();
    const Birthday* last = first + people.size();
    const Birthday* first_later = std::find_if(first, last, [](const Birthday& b) { return b.days_from_today != 0; });
    return platform::utf8_of_program_text(toolkit::CRODATUM(day)) + '\n' + today_sentence(first, first_later) + '\n' +
           next_days_sentence(first_later, last) + '\n';
}

// "2026-12-28\t2\t76\tIvo Kovač", a line a person.
std::string tab_separated_lines(const std::vector<Birthday>& people) {
    std::string lines;
    for (const Birthday& person : people) {
        lines += birthdays::iso_date_text(person.day);
        lines += '\t' + std::to_string(person.days_from_today) + '\t' + std::to_string(person.age) + '\t';
        lines += name_of(person);
        lines += '\n';
    }
    return lines;
}

int run_list(const Invocation& invocation) {
    if (invocation.operands.size() > 1)
        throw UsageError(message(Message::usage_unexpected_operand, {"kalendici list", invocation.operands[1]}));
    const birthdays::WindowLength length =
        birthdays::window_length(invocation.operands.empty() ? std::string_view() : invocation.operands.front());
    const platform::LocalTime day = listed_day(invocation);
    const birthdays::BirthdayTable table = birthdays::BirthdayTable::open_file(invocation.table_file());
    const birthdays::BirthdayWindow window(table, {day.year, day.month, day.day}, birthdays::whole_days(length.days));
    const std::vector<Birthday> people = in_order_of_days(window);
    if (invocation.has("tsv"))
        write_bytes(tab_separated_lines(people));
    else
        write_text(sentences(day, people));
    return 0;
}

}  // namespace

extern const Command kListCommand = {
    "list", "današnji i sljedeći rođendani u recima teksta", kHelp, kOptions, run_list,
};

}  // namespace kalendici::companion
