// Birthdays as address books write them: the date forms of vCard (RFC 6350's and the older
// ones), and dates as text, as Google keeps a birthday typed in by hand and spreadsheets hold
// them. A text is taken only where it reads as one date without doubt.
#pragma once

#include <string_view>

namespace kalendici::companion {

// The text without the spaces and tabs around it, as values and fields are read.
std::string_view without_outer_space(std::string_view text);

struct ReadBirthday {
    enum class Kind {
        none,        // no birthday given
        date,        // year, month and day (the day may still not exist: 30 February)
        no_year,     // month and day only
        unreadable,  // something that is no single date
    };
    Kind kind = Kind::none;
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const ReadBirthday&) const = default;
};

// A vCard date: "1980-05-17", "19800517", with a time after "T" ("1980-05-17T00:00:00Z"),
// "--05-17" and "--0517" without a year; a year of 0 counts as none. A year or a month alone is
// no birthday to take (unreadable).
ReadBirthday read_vcard_date(std::string_view value);

// A date as text: the vCard forms; day, month and year with dots ("17. 5. 1980", "17.05.1980.",
// day and month first as in Croatian); with slashes or dashes where only one reading is
// possible ("5/17/1980", "17/5/1980"; "5/6/1980" is unreadable); the year first ("1980/05/17");
// a month by its English or Croatian name ("17 May 1980", "May 17, 1980", "17. svibnja
// 1980."); without a year ("17.5.", "17. svibnja") no_year. A year of two digits is
// unreadable (its century is a guess); blank, or nothing but zeros ("0/0/00", as Outlook
// writes an empty birthday), none.
ReadBirthday read_text_date(std::string_view text);

}  // namespace kalendici::companion
