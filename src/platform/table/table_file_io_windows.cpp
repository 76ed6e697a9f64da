#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/base/windows_text.h"
#include "platform/table/table_file_io.h"

namespace kalendici::platform::table_file_io {

namespace {

// The byte that the locks take: far past the end of any table (dBASE files stay below 2 GB, and
// other dBASE programs lock their records and files below 4 GB), so that the lock, mandatory on
// Windows, keeps no reader or writer from the table's bytes, and keeps out only programs that
// lock this byte: ours.
constexpr std::uint64_t kLockedByte = std::uint64_t{1} << 62;

// One ReadFile takes at most a DWORD's worth; the rest goes in further calls.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

int last_error() { return errno_of_system_error(GetLastError()); }

OVERLAPPED at_offset(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace

void Descriptor::reset() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

LockResult take_lock(int fd, LockKind kind, int& error) {
    error = 0;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    OVERLAPPED at = at_offset(kLockedByte);
    if (LockFileEx(handle_of(fd), flags, 0, 1, 0, &at)) return LockResult::taken;
    const DWORD code = GetLastError();
    error = errno_of_system_error(code);
    return code == ERROR_LOCK_VIOLATION || code == ERROR_SHARING_VIOLATION ? LockResult::in_use : LockResult::failed;
}

int read_all(int fd, void* data, std::size_t size, std::uint64_t offset) {
    const HANDLE handle = handle_of(fd);
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const auto count = static_cast<DWORD>(std::min(size, kLargestRead));
        OVERLAPPED at = at_offset(offset);
        DWORD got = 0;
        if (!ReadFile(handle, p, count, &got, &at)) return GetLastError() == ERROR_HANDLE_EOF ? EIO : last_error();
        if (got == 0) return EIO;  // the file is shorter than it was a moment ago
        p += got;
        size -= got;
        offset += got;
    }
    return 0;
}

// Windows flushes a file's bytes and what it keeps of the file together.
int sync_data(int fd) { return sync_all(fd); }

int sync_all(int fd) { return FlushFileBuffers(handle_of(fd)) ? 0 : last_error(); }

int truncate_to(int fd, std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(handle_of(fd), FileEndOfFileInfo, &end, sizeof end) ? 0 : last_error();
}

std::string error_text(int error) { return std::strerror(error); }

}  // namespace kalendici::platform::table_file_io
