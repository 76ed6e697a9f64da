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

#include "platform/table/file_stamp.h"
#include "platform/table/ordering_index.h"
#include "platform/table/table_state.h"
#include "platform/table/temporary_files.h"

namespace kalendici::platform {

namespace io = table_file_io;
using namespace table_engine;

namespace {

constexpr const char* kOnlyForReading = "the table is open only for reading";

// Writes a value into a field of a record image; nothing is written to the file.
void put_value(const dbf::Layout& layout, const std::string& file, char* record, const FieldValue& value) {
    if (value.field < 0 || static_cast<std::size_t>(value.field) >= layout.fields.size()) {
        throw std::out_of_range("no field number " + std::to_string(value.field) + " in " + file);
    }
    const FieldSpec& field = layout.fields[static_cast<std::size_t>(value.field)];
    char* out = record + 1 + layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(field.width);
    if (const auto* text = std::get_if<std::string>(&value.value)) {
        const std::size_t n = std::min(text->size(), width);
        std::memcpy(out, text->data(), n);
        std::fill(out + n, out + width, ' ');
        return;
    }
    if (field.type != 'D') {
        throw std::invalid_argument("field " + field.name + " of " + file + " is not a date field");
    }
    if (!dbf::encode_date(std::get<std::int32_t>(value.value), out)) {
        throw TableError(message(Message::date_out_of_range,
                                 {file, std::to_string(std::get<std::int32_t>(value.value)), field.name}));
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

// The table before a change: open for writing, and still the file we read or last wrote, as
// its stamp says (file_stamp.h), at the cost of an fstat() and a stat().
State& ready_to_write(State& s) {
    if (s.access != TableAccess::read_write) throw std::logic_error(kOnlyForReading);
    if (!unchanged_since_stamp(s)) refuse(Message::table_changed_by_another, s.name);
    return s;
}

// Writes bytes in place (the file does not grow), with the last-update date, and flushes;
// on failure puts the old bytes back as far as it can and reports.
void write_in_place(State& s, std::uint64_t offset, const char* bytes, std::size_t size, Message what) {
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
        refuse(message(Message::table_write_failed, {s.name, message(what)}), error);
    }
    std::copy(date.begin(), date.end(), s.header.begin() + 1);
    std::memcpy(s.records.data() + (offset - s.layout.header_length), bytes, size);
    restamp(s);
}

// Gives the new file its name only if that is still free: an existing file is never replaced.
int link_new_name(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    return ::link(temporary.c_str(), file.c_str()) == 0 ? 0 : errno;
}

// Records first up to, not including, last.
struct RecordRun {
    std::uint32_t first;
    std::uint32_t last;
};

// Writes the header, the runs of `records` (each `length` bytes) and the end marker into a new,
// empty file, and flushes it. The records go straight from memory, in pieces of about 1 MB.
int write_table(int fd, std::span<const std::uint8_t> header, const char* records, std::uint32_t length,
                std::span<const RecordRun> runs) {
    const std::uint32_t piece = std::max<std::uint32_t>(1, (std::uint32_t{1} << 20) / length);
    std::uint64_t at = header.size();
    int error = io::write_all(fd, header.data(), header.size(), 0);
    for (const RecordRun& run : runs) {
        for (std::uint32_t first = run.first; error == 0 && first < run.last;
             first += std::min(piece, run.last - first)) {
            const std::size_t size = std::size_t{std::min(piece, run.last - first)} * length;
            error = io::write_all(fd, records + std::size_t{first} * length, size, at);
            at += size;
        }
    }
    const char end_marker = static_cast<char>(dbf::kEndMarker);
    if (error == 0) error = io::write_all(fd, &end_marker, 1, at);
    if (error == 0) error = io::sync_all(fd);
    return error;
}

// Writes the table without its marked records, and without record `left_out` when it is one,
// to a new file, and renames that over the old one. Until the rename the old file is untouched.
// The table is streamed from memory to the new file, and the new file is mapped in its place:
// there is never a second copy of the table in memory.
void pack_leaving_out(State& s, std::uint32_t left_out, const std::string& failure) {
    // One pass over the records: the runs of those kept, and their keys.
    IndexKeys keys;
    if (s.indexed()) keys.reserve(s.count());
    std::vector<RecordRun> runs;
    std::uint32_t live = 0;
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        if (r == left_out || s.is_deleted_at(r)) continue;
        if (runs.empty() || runs.back().last != r) runs.push_back({r, r});
        ++runs.back().last;
        ++live;
        if (s.indexed()) keys.push_back(s.keys[r]);
    }
    std::vector<std::uint8_t> header = s.header;
    put_todays_date(header.data(), s.clock);
    dbf::put_record_count(header.data(), live);

    // The packed table goes to a new file beside the old one and is flushed before it is
    // renamed over the old one: the name always stands for a whole table, old or new. The
    // new file is locked before the rename, so the name is never without our lock.
    struct stat old_file {};
    if (::fstat(s.fd.get(), &old_file) != 0) refuse(Message::table_not_examined, s.name, errno);
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(s.write_path, 0600, temporary, error);
    if (!fd.valid()) {
        refuse(message(Message::table_no_new_file, {s.name, directory_of(s.write_path).string()}), error);
    }
    RecordBuffer records;
    const auto write_new_file = [&]() -> int {
        if (::fchmod(fd.get(), old_file.st_mode & 07777) != 0) return errno;
        // The owner is kept where the system lets us (as root); otherwise the file is ours.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old_file.st_uid, old_file.st_gid);
        int e = 0;
        if (io::take_lock(fd.get(), io::LockKind::exclusive, e) != io::LockResult::taken) return e ? e : EAGAIN;
        if ((e = write_table(fd.get(), header, s.record(0), s.record_length(), runs))) return e;
        if ((e = records.load(fd.get(), header.size(), std::size_t{live} * s.record_length()))) return e;
        return ::rename(temporary.c_str(), s.write_path.c_str()) == 0 ? 0 : errno;
    };
    if (const int e = write_new_file()) {
        ::unlink(temporary.c_str());
        refuse(failure, e);
    }
    io::sync_directory(directory_of(s.write_path));

    s.fd = std::move(fd);  // closing the old file's descriptor drops its locks
    s.header = std::move(header);
    s.records = std::move(records);
    s.layout.record_count = live;
    s.file_size = s.header.size() + s.records.size() + 1;
    s.keys = std::move(keys);
    if (s.indexed()) {
        reorder_by_keys(s);
    } else {
        natural_order(s);
    }
    restamp(s);
}

}  // namespace

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields, LocalClock clock) {
    create(file, fields, {}, clock);
}

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields,
                      std::span<const std::vector<FieldValue>> records, LocalClock clock) {
    const std::string name = file.string();
    std::vector<std::uint8_t> header = dbf::new_header(fields);
    put_todays_date(header.data(), clock);
    const dbf::Layout layout = dbf::read_layout(header, header.size(), name);
    std::string bytes;
    bytes.reserve(records.size() * layout.record_length);
    for (const std::vector<FieldValue>& values : records) {
        std::string record(layout.record_length, ' ');
        for (const FieldValue& value : values) put_value(layout, name, record.data(), value);
        bytes += record;
    }
    dbf::put_record_count(header.data(), static_cast<std::uint32_t>(records.size()));

    // Written in full under a name of its own, then given its name only if that is still
    // free: no one ever sees a half-written table, and an existing file is never replaced.
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(file, 0666, temporary, error);
    if (!fd.valid()) refuse(Message::table_not_created, name, error);
    const RecordRun all{0, static_cast<std::uint32_t>(records.size())};
    error = write_table(fd.get(), header, bytes.data(), layout.record_length, std::span(&all, 1));
    // Unlocked before it takes its name, so that a reader opening the new table at once is not
    // kept out; our process id in the temporary name still keeps other runs from removing it.
    fd.reset();
    if (error == 0) error = link_new_name(temporary, file);
    ::unlink(temporary.c_str());
    if (error == EEXIST) throw TableExists(message(Message::table_exists, {name}));
    if (error != 0) refuse(Message::table_not_created, name, error);
    io::sync_directory(directory_of(file));
}

void DbfTable::append(std::span<const FieldValue> values) {
    State& s = ready_to_write(open_state());
    std::string record = s.blank;
    for (const FieldValue& value : values) put_value(s.layout, s.name, record.data(), value);
    if (s.count() == UINT32_MAX) refuse(Message::table_full, s.name);

    // Three writes, each flushed, so that every dBASE reader sees the same records at every
    // moment the program may be stopped: the record marked deleted with a new end marker
    // after it (past the count: nobody's record yet; a reader that reads to the end marker
    // skips it as deleted), then the header's count (counted, but deleted for everyone),
    // then the record's flag as live.
    const std::uint64_t at = s.record_offset(s.count());
    record[0] = dbf::kDeletedFlag;
    record.push_back(static_cast<char>(dbf::kEndMarker));
    std::string overwritten(at < s.file_size ? std::min<std::uint64_t>(record.size(), s.file_size - at) : 0, '\0');
    if (int error = io::read_all(s.fd.get(), overwritten.data(), overwritten.size(), at)) {
        refuse(Message::table_not_read, s.name, error);
    }
    std::uint8_t head[8];  // header bytes 0 to 7; 1 to 7 (date and count) are written
    std::copy(s.header.begin(), s.header.begin() + 8, head);
    const auto date = todays_update_date(s);
    std::copy(date.begin(), date.end(), head + 1);
    dbf::put_record_count(head, s.count() + 1);

    const char live = dbf::kLiveFlag;
    int error = io::write_all(s.fd.get(), record.data(), record.size(), at);
    if (error == 0) error = io::sync_data(s.fd.get());
    if (error == 0) {
        error = io::write_all(s.fd.get(), head + 1, 7, 1);
        if (error == 0) error = io::sync_data(s.fd.get());
        if (error == 0) error = io::write_all(s.fd.get(), &live, 1, at);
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
        refuse(message(Message::table_write_failed, {s.name, message(Message::adding_record)}), error);
    }

    record[0] = live;
    std::copy(head + 1, head + 8, s.header.begin() + 1);
    s.file_size = std::max<std::uint64_t>(s.file_size, at + record.size());
    s.records.append(record.data(), s.record_length());
    const std::uint32_t r = s.layout.record_count++;
    if (s.indexed()) {
        s.keys.push_back(index_key(s, r));
    }
    s.position = insert_in_order(s, r);
    s.bof = false;
    restamp(s);
}

void DbfTable::replace(const FieldValue& value) {
    State& s = ready_to_write(open_state());
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    std::string record(s.record(r), s.record_length());
    put_value(s.layout, s.name, record.data(), value);
    const std::size_t offset = 1 + s.layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(s.layout.fields[static_cast<std::size_t>(value.field)].width);
    write_in_place(s, s.record_offset(r) + offset, record.data() + offset, width, Message::changing_field);
    if (!s.indexed()) return;
    const std::uint16_t key = index_key(s, r);
    if (key == s.keys[r]) return;
    s.order.erase(s.order.begin() + static_cast<std::ptrdiff_t>(s.position));
    s.keys[r] = key;
    s.position = insert_in_order(s, r);
}

void DbfTable::mark_deleted() {
    State& s = ready_to_write(open_state());
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    const char flag = dbf::kDeletedFlag;
    write_in_place(s, s.record_offset(r), &flag, 1, Message::marking_deleted);
}

void DbfTable::pack() {
    State& s = ready_to_write(open_state());
    pack_leaving_out(s, s.count(), message(Message::table_pack_failed, {s.name}));
    go_top();
}

void DbfTable::remove_current() {
    State& s = ready_to_write(open_state());
    if (s.at_end()) return;
    pack_leaving_out(s, s.order[s.position],
                     message(Message::table_write_failed, {s.name, message(Message::deleting_record)}));
    go_top();
}

}  // namespace kalendici::platform
