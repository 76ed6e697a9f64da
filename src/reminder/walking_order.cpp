#include "reminder/walking_order.h"

namespace kalendici::reminder {

namespace {

// Number of records in the order.
std::uint32_t order_length(platform::DbfTable& table) {
    table.go_bottom();
    return table.eof() ? 0 : table.index_position() + 1;
}

int key_at(app::BirthdayTable& table, std::uint32_t position) {
    table.table().go_top();
    table.table().skip(static_cast<long>(position));
    return app::ordering_key(table.birth_date());
}

}  // namespace

void go_to_first_with_key(app::BirthdayTable& table, int key) {
    // Binary search for the first position whose key is not below `key`.
    std::uint32_t low = 0;
    std::uint32_t high = order_length(table.table());
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (key_at(table, middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    table.table().go_top();
    table.table().skip(static_cast<long>(low));
}

}  // namespace kalendici::reminder
