// What the system says of a table's file: which file it is, its size and its times, in the
// same terms on POSIX (fstat and stat) and on Windows (GetFileInformationByHandle and
// GetFileInformationByHandleEx), each in a file of its own.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kalendici::platform::table_engine {

// A moment as the file system keeps it: whole seconds since 1970 and the nanoseconds after them
// (on Windows in steps of 100 ns).
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

struct FileStatus {
    std::uint64_t volume = 0;  // the device; on Windows the volume's serial number
    std::uint64_t file = 0;    // the inode; on Windows the file index
    std::uint64_t size = 0;
    FileTime modified;  // the last write of the bytes
    FileTime changed;   // the last change of the bytes or of what the system keeps of the file
    bool operator==(const FileStatus&) const = default;
    // The same file on the same volume. A volume of 0 is one the system did not name (Linux
    // numbers no device 0; Wine answers 0 for an open file once it has been moved, as the pack
    // moves its new file into place), and then the file's number alone decides.
    bool is_same_file(const FileStatus& other) const {
        return file == other.file && (volume == other.volume || volume == 0 || other.volume == 0);
    }
};

// 0, or the errno value of the failure.
int status_of_open_file(int fd, FileStatus& status);
// The file the name stands for, its links followed: 0, or the errno value of the failure
// (ENOENT or ENOTDIR where the name leads nowhere).
int status_of_named_file(const std::filesystem::path& file, FileStatus& status);
// Now, on the clock the file system's times come from.
FileTime file_time_now();

}  // namespace kalendici::platform::table_engine
