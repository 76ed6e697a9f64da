/*
 * Finds where a key's records begin and end by binary search, which needs the table's order
 * ascending by ordering key and moves its current record.
 */
#include "reminder/walking_order.h"

namespace kalendici::reminder {

namespace {

int key_at(app::BirthdayTable& table, std::uint32_t place) {
    go_to_place(table, place);
    return app::ordering_key(table.birth_date());
}

// Binary search for the first place whose key is not below `key`.
std::uint32_t first_place_from(app::BirthdayTable& table, int key, std::uint32_t length) {
    std::uint32_t low = 0;
    std::uint32_t high = length;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (key_at(table, middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

void go_to_place(app::BirthdayTable& table, std::uint32_t place) {
    // Skipping is relative, so start from the top; place 0 is the first record.
    table.table().go_top();
    table.table().skip(static_cast<long>(place));
}

KeyRange key_range(app::BirthdayTable& table, int key) {
    const std::uint32_t length = table.table().order_size();
    // Keys 3, 5, 5, 8 searched for 5 give 1 and 3, the end exclusive; an absent key gives equal
    // ends.
    return {first_place_from(table, key, length), first_place_from(table, key + 1, length)};
}

}  // namespace kalendici::reminder
