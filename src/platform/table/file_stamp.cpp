#include "platform/table/file_stamp.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/table/content_digest.h"
#include "platform/table/table_state.h"

namespace kalendici::platform::table_engine {

namespace {

namespace io = table_file_io;

// FAT keeps modification times in steps of two seconds; one more for the kernel's clock tick
// and for a file server's clock a little ahead of ours.
constexpr time_t kCoarseWindowSeconds = 3;

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same_file(const FileStamp& stamp, const struct stat& status) {
    return stamp.device == status.st_dev && stamp.inode == status.st_ino && stamp.size == status.st_size &&
           same_time(stamp.modified, status.st_mtim) && same_time(stamp.changed, status.st_ctim);
}

// The header and the counted records as we hold them.
std::uint64_t digest_of_held(const State& s) {
    ContentDigest digest;
    digest.add(s.header.data(), s.header.size());
    digest.add(s.records.data(), std::size_t{s.count()} * s.record_length());
    return digest.value();
}

// The same bytes of the file, read in pieces.
std::uint64_t digest_of_file(const State& s) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const std::uint64_t size = s.header.size() + std::uint64_t{s.count()} * s.record_length();
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    ContentDigest digest;
    for (std::uint64_t at = 0; at < size;) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - at));
        if (const int error = io::read_all(s.fd.get(), buffer.get(), piece, at))
            refuse(Message::table_not_read, s.name, error);
        digest.add(buffer.get(), piece);
        at += piece;
    }
    return digest.value();
}

}  // namespace

bool times_too_coarse_to_tell(const struct stat& status, const timespec& now) {
    const bool whole_seconds = status.st_mtim.tv_nsec == 0 && status.st_ctim.tv_nsec == 0;
    return whole_seconds && now.tv_sec < status.st_ctim.tv_sec + kCoarseWindowSeconds;
}

FileStamp stamp_of(const struct stat& status) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {status.st_dev,
            status.st_ino,
            status.st_size,
            status.st_mtim,
            status.st_ctim,
            times_too_coarse_to_tell(status, now),
            0};
}

void seal_stamp(State& s) {
    if (s.stamp.racy) s.stamp.digest = digest_of_held(s);
}

void restamp(State& s) {
    struct stat status {};
    if (::fstat(s.fd.get(), &status) != 0) refuse(Message::table_not_examined, s.name, errno);
    s.stamp = stamp_of(status);
    seal_stamp(s);
}

bool unchanged_since_stamp(const State& s) {
    struct stat opened {};
    if (::fstat(s.fd.get(), &opened) != 0) refuse(Message::table_not_examined, s.name, errno);
    struct stat named {};
    if (::stat(s.path.c_str(), &named) != 0) {
        // The name is gone, or leads nowhere now: another program removed or renamed the file.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        refuse(Message::table_not_examined, s.name, errno);
    }
    if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return false;
    if (!same_file(s.stamp, opened)) return false;
    return !s.stamp.racy || digest_of_file(s) == s.stamp.digest;
}

}  // namespace kalendici::platform::table_engine
