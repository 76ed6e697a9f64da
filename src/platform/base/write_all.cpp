/*
 * Both forms of write_all hand one shared loop a lambda that makes a single system call; the loop
 * does the retrying, keeps the progress and answers the outcome as an errno value.
 */
#include "platform/base/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace kalendici::platform {

namespace {

// Calls `write_some` (write() or pwrite()) until every byte is taken, again after a signal.
template <typename WriteSome>
int write_through(const char* data, std::size_t size, WriteSome write_some) {
    while (size > 0) {
        const ssize_t written = write_some(data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A call that keeps taking nothing would otherwise loop for ever, since size would never
        // shrink.
        if (written == 0) return ENOSPC;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

int write_all(int fd, std::string_view bytes) {
    return write_through(bytes.data(), bytes.size(),
                         [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
}

int write_all(int fd, const void* data, std::size_t size, std::uint64_t offset) {
    return write_through(static_cast<const char*>(data), size, [fd, &offset](const char* from, std::size_t count) {
        const ssize_t written = ::pwrite(fd, from, count, static_cast<off_t>(offset));
        // The loop moves only the pointer and the count, so the file offset advances here: if 60
        // of 100 bytes go at offset 0, the next call writes 40 at 60.
        if (written > 0) offset += static_cast<std::uint64_t>(written);
        return written;
    });
}

}  // namespace kalendici::platform
