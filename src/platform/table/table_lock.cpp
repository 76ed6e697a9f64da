#include "platform/table/table_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

namespace {

constexpr const char* kMissing = "does not exist";
constexpr const char* kDanglingLink = "is a symbolic link to a missing file";
constexpr const char* kNotWritable = "cannot be opened for reading and writing";
constexpr const char* kNotReadable = "cannot be opened for reading";
constexpr const char* kCannotOpen = "cannot be opened";
constexpr const char* kCannotExamine = "cannot be examined";
constexpr const char* kNotRegular = "is not a regular file";
constexpr const char* kReadOnly = "is read-only: its permissions let nobody change it";
constexpr const char* kInUse = "is in use by another program";
constexpr const char* kCannotLock = "cannot be locked";

bool is_symbolic_link(const std::filesystem::path& file) {
    struct stat link {};
    return ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

}  // namespace

void open_locked(State& s) {
    const bool writing = s.access == TableAccess::read_write;
    for (int attempt = 0;; ++attempt) {
        io::Descriptor fd(::open(s.path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY));
        if (!fd.valid()) {
            const int error = errno;
            if (error == ENOENT) refuse(s.name, is_symbolic_link(s.path) ? kDanglingLink : kMissing);
            if (error == EACCES || error == EPERM || error == EROFS) {
                refuse(s.name, writing ? kNotWritable : kNotReadable, error);
            }
            refuse(s.name, kCannotOpen, error);
        }
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0) refuse(s.name, kCannotExamine, errno);
        if (!S_ISREG(opened.st_mode)) refuse(s.name, kNotRegular);
        if (writing && (opened.st_mode & 0222) == 0) refuse(s.name, kReadOnly);
        int error = 0;
        switch (io::take_lock(fd.get(), writing ? io::LockKind::exclusive : io::LockKind::shared, error)) {
            case io::LockResult::taken: break;
            case io::LockResult::in_use: refuse(s.name, kInUse);
            case io::LockResult::failed: refuse(s.name, kCannotLock, error);
        }
        struct stat named {};
        if (::stat(s.path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            s.fd = std::move(fd);
            s.file_size = static_cast<std::uint64_t>(opened.st_size);
            return;
        }
        if (attempt == 10) refuse(s.name, kInUse);
    }
}

}  // namespace kalendici::platform::table_engine
