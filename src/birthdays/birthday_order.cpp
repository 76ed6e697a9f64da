/*
 * Keeps the table together with the numbers of its two fields, and reads the current person
 * through them.
 */
#include "birthdays/birthday_order.h"

#include <string>
#include <utility>

#include "birthdays/stored_fields.h"

namespace kalendici::birthdays {

BirthdayOrder::BirthdayOrder(platform::DbfTable table, int name_field, int date_field)
    : table_(std::move(table)), name_field_(name_field), date_field_(date_field) {}

Person BirthdayOrder::current() const {
    // The name is copied, so it stays good after the next move.
    return {std::string(name_of_stored(table_.bytes(name_field_))), table_.date(date_field_)};
}

}  // namespace kalendici::birthdays
