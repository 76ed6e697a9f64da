/*
 * Turns a window of birthdays into list rows and hands them to the listener in one pass. The
 * window holds today's entries first, then the upcoming ones, so one index runs through both
 * loops. The counts are raised before each row event, since the listener derives screen rows from
 * them.
 */
#include "reminder/birthday_selection.h"

#include <cstdio>
#include <string>

#include "birthdays/birthday_window.h"
#include "birthdays/window_length.h"
#include "toolkit/croatian_text.h"

namespace kalendici::reminder {

namespace {

constexpr std::string_view kNobody = "nitko...";

std::string today_row_text(const birthdays::Birthday& birthday) {
    std::string text(toolkit::trim_blanks(birthday.name));
    text += " (";
    text += std::to_string(birthday.age);
    text += ')';
    return text;
}

// "dd.mm.  " and the row as today's: the day and month the birthday falls on.
std::string upcoming_row_text(const birthdays::Birthday& birthday) {
    // Two-digit values give six characters and the terminator, so eight bytes suffice.
    char day_and_month[8];
    std::snprintf(day_and_month, sizeof day_and_month, "%02d.%02d.", birthday.day.day, birthday.day.month);
    return std::string(day_and_month) + "  " + today_row_text(birthday);
}

}  // namespace

void select_birthdays(const birthdays::BirthdayTable& table, const platform::LocalTime& today, double BRDANA,
                      SelectionListener& listener) {
    SelectionCounts counts;
    const birthdays::BirthdayWindow window(table, {today.year, today.month, today.day}, birthdays::whole_days(BRDANA));

    counts.BRROD = static_cast<int>(window.today_count());
    listener.today_counted(counts);

    for (std::size_t place = 0; place < window.today_count(); ++place) {
        ++counts.KRUG;
        listener.today_row(today_row_text(window[place]), counts);
    }
    // The placeholder takes a row, so KRUG becomes 1 while BRROD stays 0.
    if (counts.KRUG == 0) {
        counts.KRUG = 1;
        listener.today_row(kNobody, counts);
    }
    listener.today_list_ended(counts);

    // Numbering continues from today's rows: with KRUG 2 and three upcoming birthdays, KRUG1 runs
    // 3, 4, 5 while BRSL runs 1, 2, 3.
    counts.KRUG1 = counts.KRUG;
    for (std::size_t place = window.today_count(); place < window.size(); ++place) {
        ++counts.KRUG1;
        ++counts.BRSL;
        // A row that is not shown is not even read.
        if (!listener.shows_upcoming_row(counts)) {
            listener.upcoming_row({}, counts);
            continue;
        }
        listener.upcoming_row(upcoming_row_text(window[place]), counts);
    }
    // Equal counts mean the loop added no row; BRSL stays 0 for the placeholder.
    if (counts.KRUG1 == counts.KRUG) {
        ++counts.KRUG1;
        listener.upcoming_row(kNobody, counts);
    }
    listener.upcoming_list_ended(counts);
}

}  // namespace kalendici::reminder
