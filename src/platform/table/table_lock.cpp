#include "platform/table/table_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

void open_locked(State& s) {
    for (int attempt = 0;; ++attempt) {
        io::Descriptor fd(::open(s.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
        if (!fd.valid()) {
            const int error = errno;
            if (error == ENOENT) refuse(s.name, "does not exist");
            if (error == EACCES || error == EPERM || error == EROFS) {
                refuse(s.name, "cannot be opened for reading and writing", error);
            }
            refuse(s.name, "cannot be opened", error);
        }
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0) refuse(s.name, "cannot be examined", errno);
        if (!S_ISREG(opened.st_mode)) refuse(s.name, "is not a regular file");
        int error = 0;
        switch (io::lock_exclusively(fd.get(), error)) {
            case io::LockResult::taken: break;
            case io::LockResult::in_use: refuse(s.name, "is in use by another program");
            case io::LockResult::failed: refuse(s.name, "cannot be locked", error);
        }
        struct stat named {};
        if (::stat(s.path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            s.fd = std::move(fd);
            s.file_size = static_cast<std::uint64_t>(opened.st_size);
            return;
        }
        if (attempt == 10) refuse(s.name, "is in use by another program");
    }
}

}  // namespace kalendici::platform::table_engine
