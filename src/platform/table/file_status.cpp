/*
 * Fills a FileStatus from fstat for an open descriptor or from stat for a path, and reads the
 * real-time clock into the same FileTime form, so that all of them can be compared directly.
 */
#include "platform/table/file_status.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

namespace kalendici::platform::table_engine {

namespace {

FileTime time_of(const timespec& time) { return {time.tv_sec, time.tv_nsec}; }

FileStatus status_of(const struct stat& status) {
    return {status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size), time_of(status.st_mtim),
            time_of(status.st_ctim)};
}

}  // namespace

int status_of_open_file(int fd, FileStatus& status) {
    struct stat opened {};
    // The caller's `status` is written only on success; after a failure it keeps its old value.
    if (::fstat(fd, &opened) != 0) return errno;
    status = status_of(opened);
    return 0;
}

int status_of_named_file(const std::filesystem::path& file, FileStatus& status) {
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) return errno;
    status = status_of(named);
    return 0;
}

FileTime file_time_now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return time_of(now);
}

}  // namespace kalendici::platform::table_engine
