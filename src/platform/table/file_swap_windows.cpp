// Windows: the new file is flushed (FlushFileBuffers) and moved over the old one with
// MoveFileExW, written through, so that the name stands for the old table or the new one
// whatever happens; a new table takes its name with MoveFileExW without replacing, so that an
// existing file is never replaced. Windows moves no file over one that is open (its classic
// rename, the one MoveFileExW makes), so the old file is closed first: its lock goes with it,
// while the new file, locked from the moment it is made, takes the name.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/windows_text.h"
#include "platform/table/table_lock.h"
#include "platform/table/temporary_files.h"
#include "platform/table/write_protocol.h"

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

namespace {

// The old file's attributes that the new one takes (read-only is none of them: a read-only
// table is never opened for writing).
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE handle_of(const io::Descriptor& fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd.get())); }

void keep_attributes(const io::Descriptor& from, const io::Descriptor& to) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle_of(from), FileBasicInfo, &basic, sizeof basic)) return;
    const DWORD kept = basic.FileAttributes & kKeptAttributes;
    // Times of 0 are left as they are.
    FILE_BASIC_INFO attributes{};
    attributes.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(handle_of(to), FileBasicInfo, &attributes, sizeof attributes);
}

// The records the runs name moved together at the front, then `added`: what the new file
// holds, without a second copy of the table in memory. The runs come in the table's order and
// never overlap, so a run is never written over before it is moved.
void keep_runs(RecordBuffer& records, std::span<const RecordRun> runs, std::uint32_t length, std::string_view added) {
    char* const area = records.data();
    std::size_t kept = 0;
    for (const RecordRun& run : runs) {
        const std::size_t size = std::size_t{run.last - run.first} * length;
        // A run of changed records brings its own bytes (write_protocol.h).
        const char* const from = run.bytes != nullptr ? run.bytes : area + std::size_t{run.first} * length;
        std::memmove(area + kept, from, size);
        kept += size;
    }
    records.keep(kept);
    records.append(added.data(), added.size());
}

}  // namespace

int replace_file(State& s, std::vector<std::uint8_t> header, std::span<const RecordRun> runs, std::string_view added,
                 Message what) {
    std::filesystem::path temporary;
    io::Descriptor fd = new_file_beside(s, temporary, what);
    const std::uint32_t count = dbf::record_count_of(header.data());
    keep_attributes(s.fd, fd);
    FileStatus new_file;
    int error = write_table(fd.get(), header, s.record(0), s.record_length(), runs, added);
    if (error == 0) error = status_of_open_file(fd.get(), new_file);
    if (error != 0) {
        fd.reset();
        DeleteFileW(temporary.c_str());
        fail_change(s, what, Outcome::unchanged, error);
    }
    s.fd.reset();
    if (!MoveFileExW(temporary.c_str(), s.write_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int moved_not = errno_of_system_error(GetLastError());
        if (!names_file(s.write_path, new_file)) {
            fd.reset();
            DeleteFileW(temporary.c_str());
            // The old table again, under our lock, for as long as the program holds it; another
            // program that took it meanwhile keeps it.
            try {
                open_locked(s);
            } catch (const TableError&) {
            }
            fail_change(s, what, Outcome::unchanged, moved_not);
        }
    }
    keep_runs(s.records, runs, s.record_length(), added);
    // Written through: the move is on the disk.
    return adopt_new_file(s, std::move(fd), std::move(header), std::move(s.records), count, 0);
}

int give_free_name(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    return MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH) ? 0
                                                                                : errno_of_system_error(GetLastError());
}

}  // namespace kalendici::platform::table_engine
