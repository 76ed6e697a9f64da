// The table reader on any bytes: the file is refused with a TableError or opened; a table the
// birthday table takes can have a person added and deleted, and then opens again holding the
// same people.
// fuzz-sources: src/platform/table/dbf_table.cpp src/platform/table/table_writes.cpp src/platform/table/ordering_index.cpp src/platform/table/record_buffer.cpp src/platform/table/table_lock.cpp src/platform/table/table_state.cpp src/platform/table/temporary_files.cpp src/platform/table/large_arrays.cpp src/platform/table/dbf_layout.cpp src/platform/table/table_file_io.cpp src/platform/base/julian_day.cpp src/platform/base/local_clock.cpp src/platform/base/write_all.cpp src/platform/base/messages.cpp src/birthdays/birthday_order.cpp src/birthdays/birthday_table.cpp src/birthdays/birthday_window.cpp src/birthdays/dates.cpp src/birthdays/ordering_key.cpp
// fuzz-seed-command: python3 tests/platform/table/make_damaged_tables.py {corpus} && python3 tests/platform/table/make_peer_quirk_tables.py {corpus}
// fuzz-options: -max_len=4096 -malloc_limit_mb=64
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "birthdays/birthday_table.h"
#include "birthdays/birthday_window.h"
#include "birthdays/dates.h"
#include "birthdays/ordering_key.h"

namespace {

namespace fs = std::filesystem;
using kalendici::birthdays::BirthdayTable;
using kalendici::platform::DbfTable;
using kalendici::platform::TableError;

const fs::path& scratch() {
    static const fs::path directory = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("kalendici-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return directory;
}

// Reads every field of every record and walks the order both ways.
void read_all(DbfTable& table) {
    for (std::uint32_t r = 1; r <= table.record_count(); ++r) {
        for (int f = 0; f < static_cast<int>(table.fields().size()); ++f) {
            if (table.bytes(r, f).size() != static_cast<std::size_t>(table.fields()[f].width)) std::abort();
            if (table.fields()[f].type == 'D') table.date(r, f);
        }
    }
    std::uint32_t walked = 0;
    for (table.go_top(); !table.eof(); table.skip()) ++walked;
    if (walked != table.order_size()) std::abort();
    for (table.go_bottom(); !table.bof() && !table.eof(); table.skip(-1)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = scratch() / "Kalendic.dbf";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        DbfTable table = DbfTable::open(file);
        read_all(table);
    } catch (const TableError&) {
    }

    long people = 0;
    try {
        BirthdayTable table = BirthdayTable::open_and_order(scratch());
        long walked = 0;
        for (table.go_first(); !table.at_end(); table.skip(), ++walked) {
            const kalendici::birthdays::Person person = table.current();
            if (person.name.size() > static_cast<std::size_t>(kalendici::birthdays::kNameWidth)) std::abort();
            if (kalendici::birthdays::ordering_key(person.birth_date) >= kalendici::birthdays::kOrderingKeyValues)
                std::abort();
            kalendici::birthdays::DTOC(person.birth_date, kalendici::birthdays::DateFormat::day_month_year);
        }
        people = table.size();
        if (walked != people) std::abort();
        // The window's pass reads every stored date, valid or not.
        const kalendici::birthdays::BirthdayWindow window(table, {2024, 2, 28}, 400);
        for (std::size_t place = 0; place < window.size(); ++place) window[place];
    } catch (const TableError&) {
        return 0;
    }
    // What the birthday table took, its own writes must leave valid.
    try {
        BirthdayTable table = BirthdayTable::open_and_order(scratch());
        table.add({"Fuzz", 2451545});
        table.remove_current();
        table.close();
        if (BirthdayTable::open_and_order(scratch()).size() != people) std::abort();
    } catch (const TableError&) {
        std::abort();
    }
    return 0;
}
