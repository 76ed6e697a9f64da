// Reaching the records of one ordering key. The birthday order keeps the records of a key
// together, in record order, so a walk that can only match a few keys visits just their
// records and meets them in the same order as a walk from the first record would.
#pragma once

#include "app/birthday_table.h"

namespace kalendici::reminder {

// Puts the table on the first record, in walking order, whose key is `key` or above;
// end-of-file when there is none.
void go_to_first_with_key(app::BirthdayTable& table, int key);

// Runs `visit` once for each record of that key, the table standing on it.
template <class Visit>
void for_each_with_key(app::BirthdayTable& table, int key, Visit&& visit) {
    for (go_to_first_with_key(table, key); !table.table().eof(); table.table().skip()) {
        if (app::ordering_key(table.birth_date()) != key) break;
        visit();
    }
}

}  // namespace kalendici::reminder
