// Whether a table's file is still the one we read, or last wrote, byte for byte. The locks are
// advisory: a program that takes none may save the table in place (python3-dbf, GDAL) or write
// a new file and rename it over the name (editors, office programs) while we hold it, and a
// write made from what we hold would then undo its work.
//
// The stamp is what the system says of the open file (file_status.h): which file it is (device
// and inode; on Windows the volume and the file index), its size, and its modification and
// change times to the nanosecond (on Windows to 100 ns). Every write moves the change
// time, so a file with the same stamp has not been written since, and a name that now stands
// for another file has been replaced. The stamp is taken when the table is read (before its
// bytes are) and again after each of our own writes.
//
// Where the times are too coarse to tell: on a file system that keeps whole seconds only (ext4
// with small inodes, FAT with its two seconds on either system, some network and FUSE file
// systems), a write in
// the same second as the last change leaves the times as they were. A stamp taken within a few
// seconds of the file's last change there is racy, and a digest of the bytes we hold goes with
// it; the check then reads the file and compares digests. That costs a read of the table (under
// a millisecond for the tables people keep, about 10 ms for 45 MB) only after a change made in
// the last few seconds on such a file system. With times to the nanosecond the kernel's own
// clock tick (a few milliseconds, none where it gives each change a fine time of its own) is
// the window that is left, of the same size as the one between any check and the write that
// follows it, which no check can close for a program that takes no lock.
#pragma once

#include <cstdint>

#include "platform/table/dbf_table.h"
#include "platform/table/file_status.h"

namespace kalendici::platform::table_engine {

struct FileStamp {
    FileStatus status;
    bool racy = false;         // the times may hide a later write: the digest decides
    std::uint64_t digest = 0;  // of the header and the counted records, where racy
};

// Whether times like these, read at `now`, may be the same after a further write: whole
// seconds, and the last change less than a few seconds before.
bool times_too_coarse_to_tell(const FileStatus& status, const FileTime& now);

// The stamp of a file from its status, taken just before its bytes are read.
FileStamp stamp_of(const FileStatus& status);
// Completes a stamp taken before the table was read: the digest of what is now held, where the
// stamp is racy.
void seal_stamp(DbfTable::State& s);
// Takes the stamp anew after our own write.
void restamp(DbfTable::State& s);
// Whether the name still stands for the open file and the file is as the stamp says.
bool unchanged_since_stamp(const DbfTable::State& s);

}  // namespace kalendici::platform::table_engine
