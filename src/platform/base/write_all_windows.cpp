#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/base/windows_text.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

// One WriteFile takes at most a DWORD's worth; the rest goes in further calls.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

// Writes through the descriptor's own handle, so that the C runtime's text mode never turns
// "\n" into "\r\n" in a frame or a table. `offset`, when given, is where in the file the bytes
// go; a synchronous handle's position then moves past them (POSIX's pwrite leaves it).
int write_through(int fd, const char* data, std::size_t size, std::uint64_t* offset) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return EBADF;
    while (size > 0) {
        const auto count = static_cast<DWORD>(std::min(size, kLargestWrite));
        OVERLAPPED at{};
        if (offset) {
            at.Offset = static_cast<DWORD>(*offset);
            at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
        }
        DWORD written = 0;
        if (!WriteFile(handle, data, count, &written, offset ? &at : nullptr))
            return errno_of_system_error(GetLastError());
        if (written == 0) return ENOSPC;
        data += written;
        size -= written;
        if (offset) *offset += written;
    }
    return 0;
}

}  // namespace

int write_all(int fd, std::string_view bytes) { return write_through(fd, bytes.data(), bytes.size(), nullptr); }

int write_all(int fd, const void* data, std::size_t size, std::uint64_t offset) {
    return write_through(fd, static_cast<const char*>(data), size, &offset);
}

}  // namespace kalendici::platform
