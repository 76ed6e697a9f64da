// The table reader on any bytes: the file is refused with a TableError or opened; a table the
// birthday table takes can have a person added and deleted, and then opens again holding the
// same people.
//
// What makes a run slow is the file, not the bytes: every open costs a dozen system calls, and
// under the sanitizers a refusal's exception costs as much again. So each input first goes
// through the reader's own checks of a header (dbf::header_length_of and dbf::read_layout, what
// the open runs on the file's first bytes) in memory; what they refuse the open refuses for the
// same reason, and only what they take is written to the file and opened, once, for writing,
// then read, taken as the birthday table and changed where it is one. The file is one, in a
// directory of the run's own (in /dev/shm where it can be made, else in the temporary
// directory), rewritten in place for each input and removed when the run ends.
// fuzz-sources: src/platform/table/dbf_table.cpp src/platform/table/table_writes.cpp src/platform/table/ordering_index.cpp src/platform/table/record_buffer.cpp src/platform/table/table_lock.cpp src/platform/table/table_state.cpp src/platform/table/temporary_files.cpp src/platform/table/large_arrays.cpp src/platform/table/dbf_layout.cpp src/platform/table/table_file_io.cpp src/platform/table/content_digest.cpp src/platform/table/file_stamp.cpp src/platform/table/write_protocol.cpp src/platform/table/bus_error_guard.cpp src/platform/base/julian_day.cpp src/platform/base/local_clock.cpp src/platform/base/write_all.cpp src/platform/base/messages.cpp src/platform/base/file_replacement.cpp src/birthdays/birthday_order.cpp src/birthdays/birthday_table.cpp src/birthdays/birthday_window.cpp src/birthdays/dates.cpp src/birthdays/ordering_key.cpp
// fuzz-seed-command: python3 tests/platform/table/make_damaged_tables.py {corpus} && python3 tests/platform/table/make_peer_quirk_tables.py {corpus}
// fuzz-options: -max_len=4096 -malloc_limit_mb=64
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "birthdays/birthday_table.h"
#include "birthdays/birthday_window.h"
#include "birthdays/dates.h"
#include "birthdays/ordering_key.h"
#include "platform/base/write_all.h"
#include "platform/table/dbf_layout.h"

namespace {

namespace fs = std::filesystem;
using kalendici::birthdays::BirthdayTable;
using kalendici::platform::DbfTable;
using kalendici::platform::TableError;

// A directory of the run's own, made where it can be and removed at the end of the run.
fs::path make_scratch() {
    for (const fs::path base : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
        std::string name = (base / "kalendici-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) return name;
    }
    std::abort();
}

const fs::path scratch = make_scratch();
const fs::path table_file = scratch / "Kalendic.dbf";

struct RemovedAtExit {
    ~RemovedAtExit() {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
} removed_at_exit;

// The input becomes the file's bytes. The file is kept open from one input to the next and
// rewritten in place, so that it is not made, nor its pages freed and taken again, for each; it
// is opened anew only after a pack has renamed a new file over it.
void write_input(const std::uint8_t* data, std::size_t size) {
    static int fd = -1;
    static ino_t inode = 0;
    struct stat named {};
    if (fd < 0 || ::stat(table_file.c_str(), &named) != 0 || named.st_ino != inode) {
        if (fd >= 0) ::close(fd);
        fd = ::open(table_file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::fstat(fd, &named) != 0) std::abort();
        inode = named.st_ino;
    }
    if (kalendici::platform::write_all(fd, data, size, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        std::abort();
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

// Whether the reader's checks of a header take the bytes as the start of a file of their size.
bool header_taken(const std::uint8_t* data, std::size_t size) {
    try {
        const std::span<const std::uint8_t> bytes(data, size);
        const std::uint32_t header_length =
            kalendici::platform::dbf::header_length_of(bytes.first(std::min<std::size_t>(size, 32)), size, "input");
        kalendici::platform::dbf::read_layout(bytes.first(header_length), size, "input");
        return true;
    } catch (const TableError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!header_taken(data, size)) return 0;
    write_input(data, size);
    // Opened to be changed, as the entry mode opens it: what the birthday table takes, its
    // own writes must leave valid.
    long people = 0;
    try {
        DbfTable opened = DbfTable::open(table_file);
        read_all(opened);
        BirthdayTable table = BirthdayTable::bind(std::move(opened));
        table.order();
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
        try {
            table.add({"Fuzz", 2451545});
            table.remove_current();
        } catch (const TableError&) {
            std::abort();
        }
    } catch (const TableError&) {
        return 0;
    }
    try {
        if (BirthdayTable::open_file(table_file).size() != people) std::abort();
    } catch (const TableError&) {
        std::abort();
    }
    return 0;
}
