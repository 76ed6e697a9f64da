// The rows of the reminder's two lists, today's birthdays and those of the days after today,
// with the ages reached and the counts the screen places them by: the birthdays layer's window
// of days (birthdays/birthday_window.h) turned into texts.
#pragma once

#include <string_view>

#include "birthdays/birthday_table.h"
#include "platform/console/console.h"

namespace kalendici::reminder {

// The selection's counts, as they stand after the event that carries them.
struct SelectionCounts {
    // BRROD (broj rođendana, number of birthdays): today's birthdays.
    int BRROD = 0;
    // KRUG (circle, the lists' extent): rows of today's list, its "nitko..." row included.
    int KRUG = 0;
    // KRUG1: rows of both lists together.
    int KRUG1 = 0;
    // BRSL (broj sljedećih, number of the next ones): upcoming birthdays listed.
    int BRSL = 0;
};

// Receives the results one by one, in the order they are found: the count of today's
// birthdays, today's rows, the end of today's list, the upcoming rows, the end of that list.
class SelectionListener {
public:
    virtual ~SelectionListener() = default;
    virtual void today_counted(const SelectionCounts& counts) = 0;
    virtual void today_row(std::string_view text, const SelectionCounts& counts) = 0;
    virtual void today_list_ended(const SelectionCounts& counts) = 0;
    // Whether the upcoming row that `counts` number is shown. A row that is not shown is still
    // reported, for its counts, but with an empty text: its record is not even read, which
    // matters when a long window of a large table lists far more people than fit on a screen.
    virtual bool shows_upcoming_row(const SelectionCounts& counts) const = 0;
    virtual void upcoming_row(std::string_view text, const SelectionCounts& counts) = 0;
    virtual void upcoming_list_ended(const SelectionCounts& counts) = 0;
};

// The rows for `today`: today's birthdays, then those of the BRDANA - 1 days after it (the
// fraction of BRDANA cut off).
void select_birthdays(const birthdays::BirthdayTable& table, const platform::LocalTime& today, double BRDANA,
                      SelectionListener& listener);

}  // namespace kalendici::reminder
