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
#include "companion/listed_day.h"
#include "companion/number_text.h"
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

constexpr OptionSpec kOptions[] = {{"tsv", false}, kDateOption};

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

// Text is written in pieces of about this size, so that a long list takes no more memory.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// The text being written: what is gathered goes out whenever it reaches a piece's size, cut
// only between the parts that are added, never inside a character.
class Pieces {
public:
    explicit Pieces(void (*write)(std::string_view)) : write_(write) { text.reserve(kPiece + 1024); }
    void part_ended() {
        if (text.size() < kPiece) return;
        write_(text);
        text.clear();
    }
    void finish() {
        write_(text);
        text.clear();
    }

    std::string text;

private:
    void (*write_)(std::string_view);
};

// The people of one day of the list as the walk reads them: each name is turned into UTF-8
// as its person is read, while the record is at hand (in a large table they lie far apart).
struct DayOfList {
    int days_from_today = 0;
    platform::CivilDate day;
    std::string names;
    std::vector<std::size_t> name_ends;
    std::vector<int> ages;

    std::size_t size() const { return ages.size(); }
    std::string_view name(std::size_t at) const {
        const std::size_t start = at == 0 ? 0 : name_ends[at - 1];
        return std::string_view(names).substr(start, name_ends[at] - start);
    }
    void clear() {
        names.clear();
        name_ends.clear();
        ages.clear();
    }
};

// The window's people in the order of the days (today's, then tomorrow's and so on across the
// end of the year), handed to `day_ended` a day at a time.
template <class DayEnded>
void for_each_day(const birthdays::BirthdayWindow& window, DayEnded&& day_ended) {
    DayOfList day;
    window.for_each(birthdays::BirthdayWindow::Order::days, [&](const Birthday& birthday) {
        if (day.size() > 0 && birthday.days_from_today != day.days_from_today) {
            day_ended(day);
            day.clear();
        }
        day.days_from_today = birthday.days_from_today;
        day.day = birthday.day;
        platform::append_utf8_of_program_text(day.names, toolkit::trim_blanks(birthday.name));
        day.name_ends.push_back(day.names.size());
        day.ages.push_back(birthday.age);
    });
    if (day.size() > 0) day_ended(day);
}

// A day's people as a list, each as the reminder's rows name them: "Ana Horvat (46), Ivo
// Kovač (76) i Maja Perić (30)".
void append_people(Pieces& out, const DayOfList& day) {
    for (std::size_t at = 0; at < day.size(); ++at) {
        if (at > 0) out.text += at + 1 == day.size() ? kAnd : kBetweenPeople;
        out.text += day.name(at);
        out.text += " (";
        append_number(out.text, day.ages[at]);
        out.text += ')';
        out.part_ended();
    }
}

// Three lines: the date in words; "Danas rođendan ima Ana Horvat (46)."; "Sljedećih dana
// rođendan imaju: 28.12. Ivo Kovač (76) i Ana Horvat (3); 1.1. Maja Perić (30)."
void write_sentences(const platform::LocalTime& today, const birthdays::BirthdayWindow& window) {
    const std::size_t today_count = window.today_count();
    const std::size_t later_count = window.size() - today_count;
    Pieces out(write_text);
    platform::append_utf8_of_program_text(out.text, toolkit::CRODATUM(today));
    out.text += '\n';
    if (today_count == 0) {
        out.text += kTodayNobody;
        out.text += '\n';
    } else {
        out.text += today_count == 1 ? kTodayOne : kTodayMany;
    }
    bool first_later_day = true;
    for_each_day(window, [&](const DayOfList& day) {
        if (day.days_from_today == 0) {
            append_people(out, day);
            out.text += ".\n";
            return;
        }
        out.text += first_later_day ? (later_count == 1 ? kNextOne : kNextMany) : kBetweenDays;
        first_later_day = false;
        append_number(out.text, day.day.day);
        out.text += '.';
        append_number(out.text, day.day.month);
        out.text += ". ";
        append_people(out, day);
    });
    out.text += later_count == 0 ? kNextNobody : ".";
    out.text += '\n';
    out.finish();
}

// "2026-12-28\t2\t76\tIvo Kovač", a line a person.
void write_tab_separated_lines(const birthdays::BirthdayWindow& window) {
    Pieces out(write_bytes);
    window.for_each(birthdays::BirthdayWindow::Order::days, [&out](const Birthday& person) {
        out.text += birthdays::iso_date_text(person.day);
        out.text += '\t';
        append_number(out.text, person.days_from_today);
        out.text += '\t';
        append_number(out.text, person.age);
        out.text += '\t';
        platform::append_utf8_of_program_text(out.text, toolkit::trim_blanks(person.name));
        out.text += '\n';
        out.part_ended();
    });
    out.finish();
}

int run_list(const Invocation& invocation) {
    if (invocation.operands.size() > 1)
        throw UsageError(message(Message::usage_unexpected_operand, {"kalendici list", invocation.operands[1]}));
    const birthdays::WindowLength length =
        birthdays::window_length(invocation.operands.empty() ? std::string_view() : invocation.operands.front());
    const platform::LocalTime day = listed_day(invocation);
    const birthdays::BirthdayTable table = birthdays::BirthdayTable::open_file(invocation.table_file());
    const birthdays::BirthdayWindow window(table, {day.year, day.month, day.day}, birthdays::whole_days(length.days));
    if (invocation.has("tsv"))
        write_tab_separated_lines(window);
    else
        write_sentences(day, window);
    return 0;
}

}  // namespace

extern const Command kListCommand = {
    "list", "današnji i sljedeći rođendani u recima teksta", kHelp, kOptions, run_list,
};

}  // namespace kalendici::companion
