// The file operations of the table engine: descriptors that close themselves, the locks that
// keep other programs out, and reads and writes that go through whole or report why not.
// Failures answer an errno value (0 for success), so that callers can undo before reporting;
// on Windows the system's error is answered as the errno value that stands for it, so that the
// messages read as on POSIX. POSIX and Windows each in a file of their own; on Windows a
// descriptor is the C runtime's, over the file's handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/base/file_replacement.h"
#include "platform/base/write_all.h"

namespace kalendici::platform::table_file_io {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

enum class LockResult { taken, in_use, failed };
// Shared: readers side by side, no writer; exclusive: one writer and nobody else.
enum class LockKind { shared, exclusive };

// Takes a flock() lock and a lock of the whole file through fcntl() (an open-file-description
// lock where the kernel has them; a read lock when shared, a write lock when exclusive), both
// without waiting: programs that lock either way are kept out. `error` is set on failure.
// On Windows, whose locks are mandatory, LockFileEx locks one byte far past the end of any
// table instead, so that other programs still read and write the table's bytes (as they do
// past an advisory lock), and only programs that lock the same byte are kept out.
LockResult take_lock(int fd, LockKind kind, int& error);

int read_all(int fd, void* data, std::size_t size, std::uint64_t offset);
// Writes go through the platform's one write function.
using platform::write_all;
int sync_data(int fd);
int sync_all(int fd);
int truncate_to(int fd, std::uint64_t size);
// Directories are flushed by the platform's one function too.
using platform::sync_directory;

std::string error_text(int error);

}  // namespace kalendici::platform::table_file_io
