// The table reader on any bytes: the file is refused with a TableError or opened; a table the
// birthday table takes can have a person added and deleted, and then opens again holding the
// same people.
// fuzz-sources: src/platform/table/dbf_table.cpp src/platform/table/table_writes.cpp src/platform/table/ordering_index.cpp src/platform/table/record_buffer.cpp src/platform/table/table_lock.cpp src/platform/table/table_state.cpp src/platform/table/temporary_files.cpp src/platform/table/large_arrays.cpp src/platform/table/dbf_layout.cpp src/platform/table/table_file_io.cpp src/platform/table/content_digest.cpp src/platform/table/file_stamp.cpp src/platform/table/write_protocol.cpp src/platform/table/bus_error_guard.cpp src/platform/base/julian_day.cpp src/platform/base/local_clock.cpp src/platform/base/write_all.cpp src/platform/base/messages.cpp src/app/birthdays/birthday_table.cpp src/app/birthdays/dates.cpp
// fuzz-seed-command: python3 tests/platform/table/make_damaged_tables.py {corpus} && python3 tests/platform/table/make_peer_quirk_tables.py {corpus}
// fuzz-options: -max_len=4096 -malloc_limit_mb=64
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/birthdays/birthday_table.h"
#include "app/birthdays/dates.h"

namespace {

namespace fs = std::filesystem;
using kalendici::app::BirthdayTable;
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

    std::uint32_t people = 0;
    try {
        BirthdayTable table = BirthdayTable::open_and_order(scratch());
        read_all(table.table());
        for (table.table().go_top(); !table.table().eof(); table.table().skip()) {
            if (kalendici::app::ordering_key(table.birth_date()) >= kalendici::app::kOrderingKeyValues) std::abort();
            kalendici::app::DTOC(table.birth_date(), kalendici::app::DateFormat::day_month_year);
        }
        people = table.table().order_size();
    } catch (const TableError&) {
        return 0;
    }
    // What the birthday table took, its own writes must leave valid.
    try {
        BirthdayTable table = BirthdayTable::open_and_order(scratch());
        table.add("Fuzz", 2451545);
        table.delete_current();
        table.close();
        if (BirthdayTable::open_and_order(scratch()).table().record_count() != people) std::abort();
    } catch (const TableError&) {
        std::abort();
    }
    return 0;
}
