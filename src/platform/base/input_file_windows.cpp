// Windows: the file opened by its wide name, in binary mode, so that nothing is made of its line
// ends, and read through the C runtime's descriptors.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/base/input_file.h"
#include "platform/base/messages.h"
#include "platform/base/windows_text.h"

namespace kalendici::platform {

InputFile::InputFile(const std::filesystem::path& file) : file_(file) {
    descriptor_ = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor_ < 0)
        throw InputFileError(message(Message::input_not_opened, {utf8_of_wide(file.native()), std::strerror(errno)}));
    struct _stat64 status {};
    if (::_fstat64(descriptor_, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG)
        size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::_close(descriptor_);
}

std::size_t InputFile::read(char* into, std::size_t most) {
    const auto count = static_cast<unsigned int>(std::min<std::size_t>(most, INT_MAX));
    for (;;) {
        const int got = ::_read(descriptor_, into, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw InputFileError(
                message(Message::input_not_read, {utf8_of_wide(file_.native()), std::strerror(errno)}));
    }
}

}  // namespace kalendici::platform
