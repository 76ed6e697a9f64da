#include "platform/terminal/terminfo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalendici::platform {

std::optional<std::vector<std::uint8_t>> read_terminfo_file(const std::filesystem::path& file, std::size_t largest) {
    // Opened without waiting, so that a FIFO in the entry's place cannot hold the start up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
        static_cast<std::size_t>(status.st_size) <= largest) {
        std::vector<std::uint8_t> read(static_cast<std::size_t>(status.st_size));
        const ssize_t got = ::pread(fd, read.data(), read.size(), 0);
        if (got == static_cast<ssize_t>(read.size())) bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

}  // namespace kalendici::platform
