#include "platform/table/write_protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "platform/table/file_stamp.h"
#include "platform/table/temporary_files.h"

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

namespace {

// The header bytes 1 to 3 (the last-update date) as a change made now sets them.
std::array<std::uint8_t, 3> todays_update_date(const State& s) {
    std::uint8_t header[4] = {};
    put_todays_date(header, s.clock);
    return {header[1], header[2], header[3]};
}

}  // namespace

void put_todays_date(std::uint8_t* header, LocalClock clock) {
    const LocalTime now = clock();
    dbf::put_update_date(header, now.year, now.month, now.day);
}

void fail_change(State& s, Message what, Outcome outcome, int error) {
    const Message said = outcome == Outcome::unchanged ? Message::table_unchanged : Message::change_maybe_not_on_disk;
    s.change_refused =
        message(Message::table_write_failed, {s.name, message(what), message(said)}) + ": " + io::error_text(error);
    throw TableError(s.change_refused);
}

int change_in_place(State& s, std::uint64_t offset, const char* bytes, std::size_t size, Message what) {
    const int fd = s.fd.get();
    char* const held = s.records.data() + (offset - s.layout.header_length);
    const std::string old_bytes(held, size);
    const auto date = todays_update_date(s);
    int error = io::write_all(fd, bytes, size, offset);
    if (error != 0) {
        // A write cut short may have changed some of the bytes.
        [[maybe_unused]] const int restored = io::write_all(fd, old_bytes.data(), size, offset);
        fail_change(s, what, Outcome::unchanged, error);
    }
    if (!std::equal(date.begin(), date.end(), s.header.begin() + 1)) {
        error = io::write_all(fd, date.data(), date.size(), 1);
        if (error != 0) {
            if (io::write_all(fd, old_bytes.data(), size, offset) == 0) fail_change(s, what, Outcome::unchanged, error);
            // The new bytes stay, with the old date: the change is made, and nothing flushed.
            std::memcpy(held, bytes, size);
            return error;
        }
    }
    error = io::sync_data(fd);
    std::copy(date.begin(), date.end(), s.header.begin() + 1);
    std::memcpy(held, bytes, size);
    if (error == 0) restamp(s);
    return error;
}

int append_record(State& s, std::string record, Message what) {
    const int fd = s.fd.get();
    const std::uint64_t at = s.record_offset(s.count());
    const char flag = record[0];
    std::string tail = record;
    tail[0] = DbfTable::kDeletedFlag;
    tail.push_back(static_cast<char>(dbf::kEndMarker));
    // What the tail overwrites: the end marker, and whatever another program left past the count.
    std::string overwritten(at < s.file_size ? std::min<std::uint64_t>(tail.size(), s.file_size - at) : 0, '\0');
    if (const int error = io::read_all(fd, overwritten.data(), overwritten.size(), at))
        refuse(Message::table_not_read, s.name, error);
    std::uint8_t head[8];  // header bytes 0 to 7; 1 to 7 (date and count) are written
    std::copy(s.header.begin(), s.header.begin() + 8, head);
    const auto date = todays_update_date(s);
    std::copy(date.begin(), date.end(), head + 1);
    dbf::put_record_count(head, s.count() + 1);

    // The old file again: what lay past the count, then its old size. Were the old bytes not
    // put back, the tail stays, which every reader takes for what it is: past the count.
    const auto cut_off_the_tail = [&] {
        if (io::write_all(fd, overwritten.data(), overwritten.size(), at) == 0 && io::truncate_to(fd, s.file_size) == 0)
            io::sync_data(fd);
    };
    // The old count, and only once it is on the disk the tail cut off: a count that the disk
    // may still hold must keep its record.
    const auto take_the_count_back = [&] {
        if (io::write_all(fd, s.header.data() + 1, 7, 1) == 0 && io::sync_data(fd) == 0) cut_off_the_tail();
    };

    int error = io::write_all(fd, tail.data(), tail.size(), at);
    if (error == 0) error = io::sync_data(fd);
    if (error != 0) {
        cut_off_the_tail();
        fail_change(s, what, Outcome::unchanged, error);
    }
    error = io::write_all(fd, head + 1, 7, 1);
    if (error == 0) error = io::sync_data(fd);
    if (error != 0) {
        take_the_count_back();
        fail_change(s, what, Outcome::unchanged, error);
    }
    if (flag != DbfTable::kDeletedFlag) {
        error = io::write_all(fd, &flag, 1, at);
        if (error != 0) {
            take_the_count_back();
            fail_change(s, what, Outcome::unchanged, error);
        }
        error = io::sync_data(fd);
    }

    std::copy(head + 1, head + 8, s.header.begin() + 1);
    s.file_size = std::max<std::uint64_t>(s.file_size, at + tail.size());
    s.records.append(record.data(), s.record_length());
    ++s.layout.record_count;
    if (error == 0) restamp(s);
    return error;
}

int write_table(int fd, std::span<const std::uint8_t> header, const char* records, std::uint32_t length,
                std::span<const RecordRun> runs, std::string_view added) {
    const std::uint32_t piece = std::max<std::uint32_t>(1, (std::uint32_t{1} << 20) / length);
    std::uint64_t at = header.size();
    int error = io::write_all(fd, header.data(), header.size(), 0);
    for (const RecordRun& run : runs) {
        const char* const start = run.bytes != nullptr ? run.bytes : records + std::size_t{run.first} * length;
        const std::uint32_t count = run.last - run.first;
        for (std::uint32_t done = 0; error == 0 && done < count; done += std::min(piece, count - done)) {
            const std::size_t size = std::size_t{std::min(piece, count - done)} * length;
            error = io::write_all(fd, start + std::size_t{done} * length, size, at);
            at += size;
        }
    }
    if (error == 0 && !added.empty()) error = io::write_all(fd, added.data(), added.size(), at);
    at += added.size();
    const char end_marker = static_cast<char>(dbf::kEndMarker);
    if (error == 0) error = io::write_all(fd, &end_marker, 1, at);
    if (error == 0) error = io::sync_all(fd);
    return error;
}

io::Descriptor new_file_beside(const State& s, std::filesystem::path& temporary, Message what) {
    int error = 0;
    io::Descriptor fd = create_beside(s.write_path, 0600, temporary, error);
    if (!fd.valid()) {
        const Message no_new_file =
            what == Message::changing_records ? Message::table_no_new_file_for_changes : Message::table_no_new_file;
        refuse(message(no_new_file, {s.name, directory_of(s.write_path).string()}), error);
    }
    return fd;
}

bool names_file(const std::filesystem::path& name, const FileStatus& file) {
    FileStatus named;
    return status_of_named_file(name, named) == 0 && named.is_same_file(file);
}

int adopt_new_file(State& s, io::Descriptor fd, std::vector<std::uint8_t> header, RecordBuffer records,
                   std::uint32_t count, int directory_error) {
    s.fd = std::move(fd);  // closing the old file's descriptor drops its locks
    s.header = std::move(header);
    s.records = std::move(records);
    s.layout.record_count = count;
    s.file_size = s.header.size() + s.records.size() + 1;
    if (directory_error == 0) restamp(s);
    return directory_error;
}

void create_file(const std::filesystem::path& file, std::span<const std::uint8_t> header, std::string_view records) {
    const std::string name = file.string();
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(file, 0666, temporary, error);
    if (!fd.valid()) refuse(Message::table_not_created, name, error);
    error = write_table(fd.get(), header, nullptr, 1, {}, records);
    FileStatus made;
    if (error == 0) error = status_of_open_file(fd.get(), made);
    // Unlocked before it takes its name, so that a reader opening the new table at once is not
    // kept out; our process id in the temporary name still keeps other runs from removing it.
    fd.reset();
    if (error == 0) {
        error = give_free_name(temporary, file);
        if (error != 0 && error != EEXIST && names_file(file, made)) error = 0;
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (error == EEXIST) throw TableExists(message(Message::table_exists, {name}));
    if (error != 0) refuse(Message::table_not_created, name, error);
    if (const int e = io::sync_directory(directory_of(file)))
        refuse(message(Message::table_created_maybe_not_on_disk, {name}), e);
}

}  // namespace kalendici::platform::table_engine
