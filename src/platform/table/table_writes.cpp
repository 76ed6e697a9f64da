// The write protocol of the table engine: creating a table, appending, changing a field in
// place, marking a record deleted and packing. Every change is on disk, flushed, before it
// returns, and a write that fails is undone as far as the file lets us before it is reported.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/table/ordering_index.h"
#include "platform/table/table_state.h"
#include "platform/table/temporary_files.h"

namespace kalendici::platform {

namespace io = table_file_io;
using namespace table_engine;

namespace {

// Writes a value into a field of a record image; nothing is written to the file.
void put_value(const State& s, char* record, const FieldValue& value) {
    check_field(s, value.field);
    const FieldSpec& field = s.layout.fields[static_cast<std::size_t>(value.field)];
    char* out = record + 1 + s.layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(field.width);
    if (const auto* text = std::get_if<std::string>(&value.value)) {
        const std::size_t n = std::min(text->size(), width);
        std::memcpy(out, text->data(), n);
        std::fill(out + n, out + width, ' ');
        return;
    }
    if (field.type != 'D') {
        throw std::invalid_argument("field " + field.name + " of " + s.name + " is not a date field");
    }
    if (!dbf::encode_date(std::get<std::int32_t>(value.value), out)) {
        refuse(s.name, "cannot hold the date of day number " + std::to_string(std::get<std::int32_t>(value.value)) +
                           " in field " + field.name + ": only the years 1 to 9999 can be stored");
    }
}

// Sets the last-update date of a header (bytes 1 to 3) to the clock's day.
void put_todays_date(std::uint8_t* header, LocalClock clock) {
    const LocalTime now = clock();
    dbf::put_update_date(header, now.year, now.month, now.day);
}

// The header bytes 1 to 3 as they are after a change made today.
std::array<std::uint8_t, 3> todays_update_date(const State& s) {
    std::uint8_t header[4] = {};
    put_todays_date(header, s.clock);
    return {header[1], header[2], header[3]};
}

// Writes bytes in place (the file does not grow), with the last-update date, and flushes;
// on failure puts the old bytes back as far as it can and reports.
void write_in_place(State& s, std::uint64_t offset, const char* bytes, std::size_t size, const std::string& what) {
    const std::string old_bytes(s.records.data() + (offset - s.layout.header_length), size);
    const auto date = todays_update_date(s);
    int error = io::write_all(s.fd.get(), bytes, size, offset);
    if (error == 0 && !std::equal(date.begin(), date.end(), s.header.begin() + 1)) {
        error = io::write_all(s.fd.get(), date.data(), date.size(), 1);
    }
    if (error == 0) error = io::sync_data(s.fd.get());
    if (error != 0) {
        // Putting the old bytes back is all that can be tried; the first failure is reported.
        [[maybe_unused]] const int record_restored =
            io::write_all(s.fd.get(), old_bytes.data(), old_bytes.size(), offset);
        [[maybe_unused]] const int date_restored = io::write_all(s.fd.get(), s.header.data() + 1, 3, 1);
        io::sync_data(s.fd.get());
        refuse(s.name, "could not be written (" + what + ")", error);
    }
    std::copy(date.begin(), date.end(), s.header.begin() + 1);
    std::memcpy(s.records.data() + (offset - s.layout.header_length), bytes, size);
}

}  // namespace

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields, LocalClock clock) {
    std::vector<std::uint8_t> bytes = dbf::new_header(fields);
    put_todays_date(bytes.data(), clock);
    bytes.push_back(dbf::kEndMarker);

    // Written in full under a name of its own, then given its name only if that is still
    // free: no one ever sees a half-written table, and an existing file is never replaced.
    const std::string name = file.string();
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(file, 0666, temporary, error);
    if (!fd.valid()) refuse(name, "cannot be created", error);
    error = io::write_all(fd.get(), bytes.data(), bytes.size(), 0);
    if (error == 0) error = io::sync_all(fd.get());
    if (error == 0 && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            error = ::link(temporary.c_str(), file.c_str()) == 0 ? 0 : errno;
            ::unlink(temporary.c_str());
        }
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        if (error == EEXIST) refuse(name, "already exists");
        refuse(name, "cannot be created", error);
    }
    io::sync_directory(directory_of(file));
}

void DbfTable::append(std::span<const FieldValue> values) {
    State& s = open_state();
    std::string record = s.blank;
    for (const FieldValue& value : values) put_value(s, record.data(), value);
    if (s.count() == UINT32_MAX) refuse(s.name, "cannot hold more records");

    // The record and a new end marker first, the header's count last: until the count is
    // written, the file on disk is the old table with some bytes after it.
    const std::uint64_t at = s.record_offset(s.count());
    record.push_back(static_cast<char>(dbf::kEndMarker));
    std::string overwritten(at < s.file_size ? std::min<std::uint64_t>(record.size(), s.file_size - at) : 0, '\0');
    if (int error = io::read_all(s.fd.get(), overwritten.data(), overwritten.size(), at)) {
        refuse(s.name, "cannot be read", error);
    }
    std::uint8_t head[8];  // header bytes 0 to 7; 1 to 7 (date and count) are written
    std::copy(s.header.begin(), s.header.begin() + 8, head);
    const auto date = todays_update_date(s);
    std::copy(date.begin(), date.end(), head + 1);
    dbf::put_record_count(head, s.count() + 1);

    int error = io::write_all(s.fd.get(), record.data(), record.size(), at);
    if (error == 0) error = io::sync_data(s.fd.get());
    if (error == 0) {
        error = io::write_all(s.fd.get(), head + 1, 7, 1);
        if (error == 0) error = io::sync_data(s.fd.get());
        if (error != 0) {
            [[maybe_unused]] const int header_restored = io::write_all(s.fd.get(), s.header.data() + 1, 7, 1);
        }
    }
    if (error != 0) {
        // As far as it can, the file is put back as it was; the first failure is reported.
        [[maybe_unused]] const int tail_restored =
            io::write_all(s.fd.get(), overwritten.data(), overwritten.size(), at);
        io::truncate_to(s.fd.get(), s.file_size);
        io::sync_data(s.fd.get());
        refuse(s.name, "could not be written (adding a record; the table is unchanged)", error);
    }

    std::copy(head + 1, head + 8, s.header.begin() + 1);
    s.file_size = std::max<std::uint64_t>(s.file_size, at + record.size());
    s.records.append(record.data(), s.record_length());
    const std::uint32_t r = s.layout.record_count++;
    if (s.indexed) {
        s.keys.push_back(index_key(s, r));
    }
    s.position = insert_in_order(s, r);
    s.bof = false;
}

void DbfTable::replace(const FieldValue& value) {
    State& s = open_state();
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    std::string record(s.record(r), s.record_length());
    put_value(s, record.data(), value);
    const std::size_t offset = 1 + s.layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(s.layout.fields[static_cast<std::size_t>(value.field)].width);
    write_in_place(s, s.record_offset(r) + offset, record.data() + offset, width, "changing a field");
    if (!s.indexed) return;
    const std::uint32_t key = index_key(s, r);
    if (key == s.keys[r]) return;
    s.order.erase(s.order.begin() + static_cast<std::ptrdiff_t>(s.position));
    s.keys[r] = key;
    s.position = insert_in_order(s, r);
}

void DbfTable::mark_deleted() {
    State& s = open_state();
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    const char flag = dbf::kDeletedFlag;
    write_in_place(s, s.record_offset(r), &flag, 1, "marking a record deleted");
}

void DbfTable::pack() {
    State& s = open_state();
    std::uint32_t live = 0;
    for (std::uint32_t r = 0; r < s.count(); ++r)
        if (!s.is_deleted_at(r)) ++live;
    RecordBuffer records;
    records.allocate(std::size_t{live} * s.record_length());
    RecordNumbers keys;
    if (s.indexed) keys.reserve(live);
    std::size_t filled = 0;
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        if (s.is_deleted_at(r)) continue;
        std::memcpy(records.data() + filled, s.record(r), s.record_length());
        filled += s.record_length();
        if (s.indexed) keys.push_back(s.keys[r]);
    }
    std::vector<std::uint8_t> header = s.header;
    put_todays_date(header.data(), s.clock);
    dbf::put_record_count(header.data(), live);

    // The packed table goes to a new file beside the old one and is flushed before it is
    // renamed over the old one: the name always stands for a whole table, old or new. The
    // new file is locked before the rename, so the name is never without our lock.
    struct stat old_file {};
    if (::fstat(s.fd.get(), &old_file) != 0) refuse(s.name, "cannot be examined", errno);
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(s.write_path, 0600, temporary, error);
    if (!fd.valid()) {
        refuse(s.name, "could not be packed: no new file can be made in " + directory_of(s.write_path).string(), error);
    }
    const auto write_new_file = [&]() -> int {
        if (::fchmod(fd.get(), old_file.st_mode & 07777) != 0) return errno;
        // The owner is kept where the system lets us (as root); otherwise the file is ours.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old_file.st_uid, old_file.st_gid);
        int e = 0;
        if (io::lock_exclusively(fd.get(), e) != io::LockResult::taken) return e ? e : EAGAIN;
        const char end_marker = static_cast<char>(dbf::kEndMarker);
        if ((e = io::write_all(fd.get(), header.data(), header.size(), 0))) return e;
        if ((e = io::write_all(fd.get(), records.data(), records.size(), header.size()))) return e;
        if ((e = io::write_all(fd.get(), &end_marker, 1, header.size() + records.size()))) return e;
        if ((e = io::sync_all(fd.get()))) return e;
        return ::rename(temporary.c_str(), s.write_path.c_str()) == 0 ? 0 : errno;
    };
    if (const int e = write_new_file()) {
        ::unlink(temporary.c_str());
        refuse(s.name, "could not be packed (the table is unchanged)", e);
    }
    io::sync_directory(directory_of(s.write_path));

    s.fd = std::move(fd);  // closing the old file's descriptor drops its locks
    s.header = std::move(header);
    s.records = std::move(records);
    s.layout.record_count = live;
    s.file_size = s.header.size() + s.records.size() + 1;
    s.keys = std::move(keys);
    if (s.indexed) {
        reorder_by_keys(s);
    } else {
        natural_order(s);
    }
    go_top();
}
}  // namespace kalendici::platform
