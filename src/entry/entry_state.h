// What UNOS owns and its dialogs use: the table, the browse TB and the selected menu item ITEM.
#pragma once

#include "birthdays/birthday_table.h"
#include "entry/browse.h"
#include "platform/console/console.h"

namespace kalendici::entry {

struct EntryState {
    platform::Console& console;
    birthdays::BirthdayTable& table;
    Browse& TB;    // TB (table browse)
    int ITEM = 1;  // the menu item: 1 find, 2 add, 3 delete, 4 leave
};

}  // namespace kalendici::entry
