// Reaching the records of one ordering key. The birthday order keeps the records of a key
// together, in record order, so a walk that can only match a few keys visits just their
// records and meets them in the same order as a walk from the first record would.
#pragma once

#include <cstdint>

#include "app/birthdays/birthday_table.h"

namespace kalendici::reminder {

// The places in walking order of the records whose key is `key`: first up to, not including,
// last.
struct KeyRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

KeyRange key_range(app::BirthdayTable& table, int key);

// Puts the table on the record at that place in walking order.
void go_to_place(app::BirthdayTable& table, std::uint32_t place);

// Runs `visit` once for each record of that key, the table standing on it.
template <class Visit>
void for_each_with_key(app::BirthdayTable& table, int key, Visit&& visit) {
    const KeyRange range = key_range(table, key);
    go_to_place(table, range.first);
    for (std::uint32_t place = range.first; place < range.last; ++place, table.table().skip()) visit();
}

}  // namespace kalendici::reminder
