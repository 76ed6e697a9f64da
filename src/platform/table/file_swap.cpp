// POSIX: the new file is renamed over the old one (rename), and a new table takes its name only
// where none is (renameat2 without replacing, or link where the file system lacks it).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <utility>

#include "platform/table/temporary_files.h"
#include "platform/table/write_protocol.h"

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

// Where the file system cannot rename without replacing, a link gives the name just as safely.
int give_free_name(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    return ::link(temporary.c_str(), file.c_str()) == 0 ? 0 : errno;
}

int replace_file(State& s, std::vector<std::uint8_t> header, std::span<const RecordRun> runs, std::string_view added,
                 Message what) {
    // The new file is locked before the rename, so the name is never without our lock.
    struct stat old_file {};
    if (::fstat(s.fd.get(), &old_file) != 0) refuse(Message::table_not_examined, s.name, errno);
    std::filesystem::path temporary;
    io::Descriptor fd = new_file_beside(s, temporary, what);
    const std::uint32_t count = dbf::record_count_of(header.data());
    RecordBuffer records;
    FileStatus new_file;
    const auto write_new_file = [&]() -> int {
        if (::fchmod(fd.get(), old_file.st_mode & 07777) != 0) return errno;
        // The owner is kept where the system lets us (as root); otherwise the file is ours.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old_file.st_uid, old_file.st_gid);
        int e = 0;
        if (io::take_lock(fd.get(), io::LockKind::exclusive, e) != io::LockResult::taken) return e ? e : EAGAIN;
        if ((e = write_table(fd.get(), header, s.record(0), s.record_length(), runs, added))) return e;
        try {
            // Each page as it is read: the old table is still held here, and what follows a
            // replace (the new order, from the keys held) reads few of the records, if any.
            if ((e = records.load(fd.get(), header.size(), std::size_t{count} * s.record_length(),
                                  RecordBuffer::kMapFrom, RecordBuffer::Pages::as_read)))
                return e;
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        if ((e = status_of_open_file(fd.get(), new_file))) return e;
        if (::rename(temporary.c_str(), s.write_path.c_str()) != 0 && !names_file(s.write_path, new_file)) return errno;
        return 0;
    };
    if (const int e = write_new_file()) {
        ::unlink(temporary.c_str());
        fail_change(s, what, Outcome::unchanged, e);
    }
    const int directory_error = io::sync_directory(directory_of(s.write_path));
    return adopt_new_file(s, std::move(fd), std::move(header), std::move(records), count, directory_error);
}

}  // namespace kalendici::platform::table_engine
