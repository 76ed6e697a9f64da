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
constexpr std::int64_t kCoarseWindowSeconds = 3;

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

bool times_too_coarse_to_tell(const FileStatus& status, const FileTime& now) {
    const bool whole_seconds = status.modified.nanoseconds == 0 && status.changed.nanoseconds == 0;
    return whole_seconds && now.seconds < status.changed.seconds + kCoarseWindowSeconds;
}

FileStamp stamp_of(const FileStatus& status) { return {status, times_too_coarse_to_tell(status, file_time_now()), 0}; }

void seal_stamp(State& s) {
    if (s.stamp.racy) s.stamp.digest = digest_of_held(s);
}

void restamp(State& s) {
    FileStatus status;
    if (const int error = status_of_open_file(s.fd.get(), status)) refuse(Message::table_not_examined, s.name, error);
    s.stamp = stamp_of(status);
    seal_stamp(s);
}

bool unchanged_since_stamp(const State& s) {
    FileStatus opened;
    if (const int error = status_of_open_file(s.fd.get(), opened)) refuse(Message::table_not_examined, s.name, error);
    FileStatus named;
    if (const int error = status_of_named_file(s.path, named)) {
        // The name is gone, or leads nowhere now: another program removed or renamed the file.
        if (error == ENOENT || error == ENOTDIR) return false;
        refuse(Message::table_not_examined, s.name, error);
    }
    if (!named.is_same_file(opened)) return false;
    if (s.stamp.status != opened) return false;
    return !s.stamp.racy || digest_of_file(s) == s.stamp.digest;
}

}  // namespace kalendici::platform::table_engine
