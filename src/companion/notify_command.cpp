// kalendici notify [n] [--always] [--date YYYY-MM-DD]: the reminder as one desktop notification,
// for a login that greets with a notification instead of the window. The people are the
// reminder's (the birthdays layer's window), one line each in the order of the days; a click
// on the notification opens the entry mode in its window on the same table.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "birthdays/birthday_window.h"
#include "birthdays/window_length.h"
#include "companion/command.h"
#include "companion/command_line.h"
#include "companion/listed_day.h"
#include "companion/number_text.h"
#include "platform/base/messages.h"
#include "platform/base/program_beside.h"
#include "platform/base/program_letters.h"
#include "platform/notifications/desktop_notifications.h"
#include "toolkit/croatian_text.h"

namespace kalendici::companion {

namespace {

using platform::Message;
using platform::message;

constexpr OptionSpec kOptions[] = {{"always", false}, kDateOption};

constexpr std::string_view kHelp =
    "Uporaba: kalendici notify [n] [--always] [--date GGGG-MM-DD]\n"
    "\n"
    "Današnji rođendani i rođendani sljedećih n - 1 dana, isti ljudi koje pokazuje kalendic,\n"
    "kao obavijest na radnoj površini (org.freedesktop.Notifications): naslov \"Rođendani\",\n"
    "redak po osobi. Klik na obavijest otvara unos (kalendic //GUI /U) u prozoru, na istoj\n"
    "tablici, kad je ona Kalendic.dbf svojeg direktorija; dotad naredba čeka.\n"
    "n se čita kao parametar programa kalendic: 7 ako nije zadan, od 3 do 28.\n"
    "Kad nitko nema rođendan, ne pokazuje ništa.\n"
    "\n"
    "Opcije:\n"
    "  --always           obavijest i kad nitko nema rođendan\n"
    "  --date GGGG-MM-DD  obavijest kakva je toga dana\n"
    "\n"
    "Izlazni status: 0 i kad nitko nema rođendan; 1 kad se tablica ne može koristiti ili\n"
    "nema sesijske sabirnice D-Bus ili poslužitelja obavijesti; 2 neispravan naredbeni redak.\n";

constexpr std::string_view kTitle = "Rođendani";
constexpr std::string_view kNobody = "Ni danas ni sljedećih dana nitko nema rođendan.";
constexpr std::string_view kToday = "danas";
constexpr std::string_view kMore = "… i još ";
constexpr std::string_view kOpen = "Otvori Kalendice";
// A notification is read at a glance: the people past these lines are only counted.
constexpr std::size_t kMostLines = 20;
// The window program, and how it opens the entry mode.
constexpr std::string_view kWindowProgram = "kalendic";

// "Ana Horvat (46), danas" and "Ivo Kovač (76), 28.12.", a line a person; empty when nobody
// has a birthday.
std::string birthday_lines(const birthdays::BirthdayWindow& window) {
    std::string lines;
    std::size_t written = 0;
    window.for_each(birthdays::BirthdayWindow::Order::days, [&](const birthdays::Birthday& person) {
        if (written++ >= kMostLines) return;
        if (!lines.empty()) lines += '\n';
        platform::append_utf8_of_program_text(lines, toolkit::trim_blanks(person.name));
        lines += " (";
        append_number(lines, person.age);
        lines += "), ";
        if (person.days_from_today == 0) {
            lines += kToday;
        } else {
            append_number(lines, person.day.day);
            lines += '.';
            append_number(lines, person.day.month);
            lines += '.';
        }
    });
    if (written > kMostLines) {
        lines += '\n';
        lines += kMore;
        append_number(lines, static_cast<int>(written - kMostLines));
    }
    return lines;
}

std::filesystem::path directory_of(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : ".";
}

// The entry mode's window opens on the table only where kalendic finds it itself: the file
// of its name in its directory, with kalendic beside this program.
std::optional<std::filesystem::path> window_program_for(const std::filesystem::path& table) {
    if (birthdays::table_file(directory_of(table)).filename() != table.filename()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path program = platform::program_beside(kWindowProgram, error);
    if (error || !std::filesystem::is_regular_file(program, error)) return std::nullopt;
    return program;
}

int run_notify(const Invocation& invocation) {
    if (invocation.operands.size() > 1)
        throw UsageError(message(Message::usage_unexpected_operand, {"kalendici notify", invocation.operands[1]}));
    const birthdays::WindowLength length =
        birthdays::window_length(invocation.operands.empty() ? std::string_view() : invocation.operands.front());
    const platform::LocalTime day = listed_day(invocation);
    const std::filesystem::path table_file = invocation.table_file();

    platform::Notification notification;
    {
        // Read as the reminder reads it: also while the entry mode holds the table.
        const birthdays::BirthdayTable table = birthdays::BirthdayTable::open_snapshot(table_file);
        const birthdays::BirthdayWindow window(table, {day.year, day.month, day.day},
                                               birthdays::whole_days(length.days));
        notification.body = birthday_lines(window);
    }
    if (notification.body.empty()) {
        if (!invocation.has("always")) return 0;
        notification.body = kNobody;
    }
    notification.application = "Kalendici";
    notification.icon = "kalendici";
    notification.desktop_entry = "kalendici";
    notification.summary = kTitle;

    std::optional<std::filesystem::path> window_program;
    {
        platform::NotificationServer server;
        if (server.takes_actions()) window_program = window_program_for(table_file);
        if (window_program) notification.default_action = kOpen;
        const std::uint32_t id = server.show(notification);
        if (!window_program || !server.wait_for_default_action(id)) return 0;
    }
    const std::error_code fault =
        platform::run_instead(*window_program, {std::string(kWindowProgram), "//GUI", "/U"}, directory_of(table_file));
    throw std::runtime_error(message(Message::window_program_not_run, {window_program->string(), fault.message()}));
}

}  // namespace

extern const Command kNotifyCommand = {
    "notify", "današnji i sljedeći rođendani kao obavijest na radnoj površini", kHelp, kOptions, run_notify,
};

}  // namespace kalendici::companion
