#include "platform/table/table_file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalendici::platform::table_file_io {

void Descriptor::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {

bool busy(int error) { return error == EWOULDBLOCK || error == EAGAIN || error == EACCES; }

int fcntl_lock(int fd, int command, LockKind kind) {
    struct flock lock {};
    lock.l_type = kind == LockKind::shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    return ::fcntl(fd, command, &lock) == 0 ? 0 : errno;
}

}  // namespace

LockResult take_lock(int fd, LockKind kind, int& error) {
    error = 0;
    if (::flock(fd, (kind == LockKind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        error = errno;
        return busy(error) ? LockResult::in_use : LockResult::failed;
    }
    // An open-file-description lock belongs to this descriptor alone: closing some other
    // descriptor of the same file in this process does not drop it, as it would a classic
    // POSIX lock. Both kinds conflict with each other across processes.
    error = fcntl_lock(fd, F_OFD_SETLK, kind);
    if (error == EINVAL) error = fcntl_lock(fd, F_SETLK, kind);
    if (error == 0) return LockResult::taken;
    ::flock(fd, LOCK_UN);
    return busy(error) ? LockResult::in_use : LockResult::failed;
}

int read_all(int fd, void* data, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // the file is shorter than it was a moment ago
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return 0;
}

int sync_data(int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; }

int sync_all(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int truncate_to(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno; }

std::string error_text(int error) { return std::strerror(error); }

}  // namespace kalendici::platform::table_file_io
