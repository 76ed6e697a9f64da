// Makes one change to the birthday table in a directory, for the tests that run it on a failing
// disk (tests/support/failing_disk.c, an LD_PRELOAD library, which reaches only a program that
// takes its C library from a shared object, as this one does and the static kalendic does not).
//
//   table_change_driver CHANGE DIRECTORY
//
// CHANGE: create (the first run's table), add (a person), delete (the first person in birthday
// order), pack (away the records marked deleted), rename (the first record's person), mark (the
// first record marked deleted), import (two people added and the first record's person given
// another birth date, in one change), import-new (a new table made with two people). Prints
// "ok", or the engine's message; the status is 0 or 1.
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "platform/table/dbf_table.h"

namespace {

using kalendici::birthdays::BirthdayTable;
using kalendici::platform::DbfTable;

using kalendici::birthdays::BirthdayChanges;
using kalendici::platform::julian_day;

void add_two_people(BirthdayChanges& changes) {
    changes.add({"Novi Unos", julian_day(1990, 7, 7)});
    changes.add({"Druga Osoba", julian_day(1985, 11, 11)});
}

void change(const std::string& what, const std::filesystem::path& directory) {
    if (what == "create") return kalendici::birthdays::ensure_table(directory);
    if (what == "import") {
        BirthdayTable table = BirthdayTable::open_and_order(directory);
        BirthdayChanges changes(table);
        add_two_people(changes);
        changes.give_birth_date({1}, julian_day(1981, 4, 16));
        return table.apply(changes);
    }
    if (what == "import-new") {
        const std::filesystem::path file = kalendici::birthdays::table_file(directory);
        BirthdayChanges changes(file);
        add_two_people(changes);
        if (!BirthdayTable::create_file(file, changes)) throw std::runtime_error("the table exists already");
        return;
    }
    if (what == "add" || what == "delete") {
        BirthdayTable table = BirthdayTable::open_and_order(directory);
        if (what == "add") return table.add({"Novi Unos", kalendici::platform::julian_day(1990, 7, 7)});
        return table.remove_current();
    }
    DbfTable table = DbfTable::open(kalendici::birthdays::table_file(directory));
    table.go_top();
    if (what == "pack") return table.pack();
    if (what == "rename") return table.replace({0, std::string("Drukcije Ime")});
    if (what == "mark") return table.mark_deleted();
    throw std::invalid_argument("no such change: " + what);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: table_change_driver CHANGE DIRECTORY\n", stderr);
        return 2;
    }
    try {
        change(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    std::printf("ok\n");
    return 0;
}
