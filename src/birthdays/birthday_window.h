// The reminder's window on the real calendar: today and the days after it, and the people
// whose next birthday falls on one of them, found in one pass over the stored birth dates. The
// reminder shows them; any other program that lists or announces birthdays selects them here,
// so that it names exactly the people the reminder names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"

namespace kalendici::birthdays {

// Someone whose birthday falls in the window.
struct Birthday {
    // The name as a Person holds it (person.h), read in place: valid while the table is open
    // and unchanged.
    std::string_view name;
    platform::CivilDate birth_date;  // always a valid date
    // The day the birthday falls on: today, or one of the days after it. In a year without
    // 29 February, someone born on 29 February has the birthday on 28 February.
    platform::CivilDate day;
    int days_from_today = 0;  // 0 for today
    int age = 0;              // the years reached that day: 0 or less for a birth date in the future
};

class BirthdayWindow {
public:
    // The people of the window of `whole_days` days from `today` (today and the whole_days - 1
    // days after it; today at least) in the reminder's order: today's birthdays first, then
    // those of the days after it; each of the two in birthday order (the day and month of birth
    // as a day of 1900, 29 February first), people born on the same day and month in the order
    // of the file. Records marked deleted and empty or invalid birth dates are left out.
    BirthdayWindow(const BirthdayTable& table, const platform::CivilDate& today, int whole_days);

    // How many people the window holds.
    std::size_t size() const { return ends_.empty() ? 0 : ends_.back(); }
    // How many of them have the birthday today: the first ones.
    std::size_t today_count() const { return today_count_; }
    // The person at `place` (0 .. size() - 1), read from the table as it is asked for: a caller
    // that shows only some of them reads no more than those. The window reads the table in
    // place: it must still be open and unchanged.
    Birthday operator[](std::size_t place) const;
    // The orders a walk takes: the reminder's (above), or that of the days: today's birthdays,
    // then tomorrow's and so on, across the end of the year; those of one day in the
    // reminder's order.
    enum class Order { reminder, days };
    // Every person of the window in that order, each handed to `visit` as a Birthday: for a
    // caller that reads all of them, one walk that reads ahead.
    template <class Visit>
    void for_each(Order order, Visit&& visit) const;

private:
    // The people born on one day and month whose birthday falls in the window.
    struct Day {
        int month = 0;  // the birth day and month
        int day = 0;
        int key = 0;                         // their ordering key
        platform::CivilDate date;            // the day the birthday falls on
        int days_from_today = 0;             // 0 for today
        std::vector<std::uint32_t> records;  // their record numbers (1-based), ascending
    };
    // The day of the person at `place`: the index of the first day whose end lies past it.
    std::size_t day_of(std::size_t place) const;
    // The record of the person at `place`, who is one of `day`'s.
    std::uint32_t record_at(std::size_t place, std::size_t day) const;
    // The people lie far apart in a table that may be far larger than the cache: the one some
    // places on is asked for before this one is read, so that the reads of a walk overlap.
    static constexpr std::size_t kReadAhead = 16;
    void read_ahead(std::uint32_t record) const;
    // The person of a record, one of `day`'s.
    Birthday person_at(std::uint32_t record, const Day& day) const;
    // The places of the days in days_ in a walk's order.
    std::vector<std::size_t> days_in(Order order) const;

    // The records as the table holds them, and where in each its two fields begin.
    const char* records_;
    std::size_t record_length_;
    std::size_t name_offset_;
    std::size_t date_offset_;
    std::vector<Day> days_;          // in the reminder's order
    std::vector<std::size_t> ends_;  // the people of days_[0 .. d] together, for each day d
    std::size_t today_count_ = 0;
};

template <class Visit>
void BirthdayWindow::for_each(Order order, Visit&& visit) const {
    for (const std::size_t place : days_in(order)) {
        const Day& day = days_[place];
        const std::size_t count = day.records.size();
        for (std::size_t at = 0; at < count; ++at) {
            if (at + kReadAhead < count) read_ahead(day.records[at + kReadAhead]);
            visit(person_at(day.records[at], day));
        }
    }
}

}  // namespace kalendici::birthdays
