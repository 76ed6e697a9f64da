// The people of an open birthday table in their order, one of them current: what a list of them
// moves through. Every move costs the same whatever the size of the table.
#pragma once

#include "birthdays/person.h"
#include "platform/table/dbf_table.h"

namespace kalendici::birthdays {

class BirthdayOrder {
public:
    // How many people the order holds.
    long size() const { return static_cast<long>(table_.order_size()); }
    // The current person's place in the order, 0 for the first; size() past the last one.
    long position() const { return static_cast<long>(table_.index_position()); }
    // Past the last person: nobody is current.
    bool at_end() const { return table_.eof(); }

    void go_first() { table_.go_top(); }
    void go_last() { table_.go_bottom(); }
    // `count` places on, back where it is negative: from the last person on to the end, and
    // from the first one back it stays on the first.
    void skip(long count = 1) { table_.skip(count); }

    // The current person; at the end nobody: no name and no birth date.
    Person current() const;

protected:
    BirthdayOrder(platform::DbfTable table, int name_field, int date_field);

    platform::DbfTable table_;
    int name_field_;
    int date_field_;
};

}  // namespace kalendici::birthdays
