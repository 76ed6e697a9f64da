#include "platform/table/table_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

namespace {

bool is_symbolic_link(const std::filesystem::path& file) {
    struct stat link {};
    return ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// Whether the file's permissions let nobody write it: what a user who may not write it is told,
// rather than the system's "Permission denied".
bool writable_by_nobody(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

}  // namespace

void open_locked(State& s) {
    const bool writing = s.access == TableAccess::read_write;
    for (int attempt = 0;; ++attempt) {
        // Without waiting: the open of a FIFO would wait for a writer, for ever. Whatever is
        // not a regular file is refused before anything is read from it.
        io::Descriptor fd(::open(s.path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!fd.valid()) {
            const int error = errno;
            if (error == ENOENT)
                refuse(is_symbolic_link(s.path) ? Message::table_dangling_link : Message::table_missing, s.name);
            if (error == EACCES || error == EPERM || error == EROFS) {
                if (writing && error != EROFS && writable_by_nobody(s.path)) refuse(Message::table_read_only, s.name);
                refuse(writing ? Message::table_not_writable : Message::table_not_readable, s.name, error);
            }
            refuse(Message::table_not_opened, s.name, error);
        }
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0) refuse(Message::table_not_examined, s.name, errno);
        if (!S_ISREG(opened.st_mode)) refuse(Message::table_not_regular, s.name);
        // O_NONBLOCK off: the only status flag the file was opened with.
        if (::fcntl(fd.get(), F_SETFL, 0) != 0) refuse(Message::table_not_opened, s.name, errno);
        if (writing && (opened.st_mode & 0222) == 0) refuse(Message::table_read_only, s.name);
        int error = 0;
        s.locked = true;
        switch (io::take_lock(fd.get(), writing ? io::LockKind::exclusive : io::LockKind::shared, error)) {
            case io::LockResult::taken: break;
            case io::LockResult::in_use:
                // A snapshot is read without the lock that a writer keeps it from (dbf_table.h).
                if (s.access != TableAccess::snapshot) refuse(Message::table_in_use, s.name);
                s.locked = false;
                break;
            case io::LockResult::failed: refuse(Message::table_not_locked, s.name, error);
        }
        struct stat named {};
        if (::stat(s.path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            // Taken again under the lock: a writer that keeps to the locks may have finished a
            // change between the first look and the lock.
            if (::fstat(fd.get(), &opened) != 0) refuse(Message::table_not_examined, s.name, errno);
            s.fd = std::move(fd);
            s.file_size = static_cast<std::uint64_t>(opened.st_size);
            s.stamp = stamp_of(opened);
            return;
        }
        if (attempt == 10) refuse(Message::table_in_use, s.name);
    }
}

}  // namespace kalendici::platform::table_engine
