/*
 * Names, opens and renames the files pictures are written through, using POSIX calls. Failures
 * come back as the system's error text, not as exceptions.
 */
#include "platform/pixel/picture_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kalendici::platform {

namespace {

std::string errno_text() { return std::generic_category().message(errno); }

}  // namespace

std::filesystem::path temporary_beside(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    return temporary;
}

std::FILE* create_picture_file(const std::filesystem::path& file, std::string& cause) {
    // The process's umask narrows mode 0666; O_CLOEXEC closes the descriptor in programs started
    // by exec.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        cause = errno_text();
        return nullptr;
    }
    std::FILE* output = ::fdopen(descriptor, "wb");
    if (!output) {
        // Read before close, which may change errno. The descriptor is still ours, since fdopen
        // failed to take it.
        cause = errno_text();
        ::close(descriptor);
    }
    return output;
}

std::string replace_picture_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::string() : errno_text();
}

}  // namespace kalendici::platform
