/*
 * Reads a file through one POSIX descriptor that the object owns from constructor to destructor; a
 * failed open or read becomes an InputFileError with the errno text.
 */
#include "platform/base/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/messages.h"

namespace kalendici::platform {

InputFile::InputFile(const std::filesystem::path& file) : file_(file) {
    descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0)
        throw InputFileError(message(Message::input_not_opened, {file.string(), std::strerror(errno)}));
    struct stat status {};
    // A failed fstat is no error: the size stays 0 and reading still works.
    if (::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode))
        size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::size_t InputFile::read(char* into, std::size_t most) {
    for (;;) {
        const ssize_t got = ::read(descriptor_, into, most);
        if (got >= 0) return static_cast<std::size_t>(got);
        // A signal can interrupt a read before it has any bytes, so EINTR means try again.
        if (errno != EINTR)
            throw InputFileError(message(Message::input_not_read, {file_.string(), std::strerror(errno)}));
    }
}

}  // namespace kalendici::platform
