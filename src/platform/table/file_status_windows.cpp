// Windows: which file it is, from GetFileInformationByHandle (the volume's serial number and the
// file index), and its times to 100 ns, from GetFileInformationByHandleEx (FileBasicInfo); a name
// is opened for its attributes only, every share allowed.
#include <io.h>
#include <windows.h>

#include "platform/base/windows_text.h"
#include "platform/table/file_status.h"

namespace kalendici::platform::table_engine {

namespace {

// 100 ns steps from 1601 to 1970.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

FileTime time_of(std::int64_t ticks) {
    return {ticks / kTicksPerSecond - kSecondsFrom1601To1970, ticks % kTicksPerSecond * 100};
}

int status_of_handle(HANDLE handle, FileStatus& status) {
    BY_HANDLE_FILE_INFORMATION file{};
    FILE_BASIC_INFO times{};
    if (!GetFileInformationByHandle(handle, &file) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
        return errno_of_system_error(GetLastError());
    status.volume = file.dwVolumeSerialNumber;
    status.file = std::uint64_t{file.nFileIndexHigh} << 32 | file.nFileIndexLow;
    status.size = std::uint64_t{file.nFileSizeHigh} << 32 | file.nFileSizeLow;
    status.modified = time_of(times.LastWriteTime.QuadPart);
    // A file system that keeps no change time of its own (FAT) answers 0: its last write stands
    // for it.
    status.changed = time_of(times.ChangeTime.QuadPart != 0 ? times.ChangeTime.QuadPart : times.LastWriteTime.QuadPart);
    return 0;
}

}  // namespace

int status_of_open_file(int fd, FileStatus& status) {
    return status_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), status);
}

int status_of_named_file(const std::filesystem::path& file, FileStatus& status) {
    const HANDLE opened =
        CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return errno_of_system_error(GetLastError());
    const int error = status_of_handle(opened, status);
    CloseHandle(opened);
    return error;
}

FileTime file_time_now() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return time_of(static_cast<std::int64_t>(std::uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime));
}

}  // namespace kalendici::platform::table_engine
