// What both systems do once the table's file is open: the lock, and the check that the name
// still stands for the file that was opened.
#include <utility>

#include "platform/table/file_stamp.h"
#include "platform/table/table_lock.h"

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

bool lock_and_hold(State& s, io::Descriptor& fd) {
    int error = 0;
    s.locked = true;
    switch (io::take_lock(
        fd.get(), s.access == TableAccess::read_write ? io::LockKind::exclusive : io::LockKind::shared, error)) {
        case io::LockResult::taken: break;
        case io::LockResult::in_use:
            // A snapshot is read without the lock that a writer keeps it from (dbf_table.h).
            if (s.access != TableAccess::snapshot) refuse(Message::table_in_use, s.name);
            s.locked = false;
            break;
        case io::LockResult::failed: refuse(Message::table_not_locked, s.name, error);
    }
    // Taken under the lock: a writer that keeps to the locks may have finished a change between
    // the open and the lock.
    FileStatus locked;
    if (const int e = status_of_open_file(fd.get(), locked)) refuse(Message::table_not_examined, s.name, e);
    FileStatus named;
    if (status_of_named_file(s.path, named) != 0 || !named.is_same_file(locked)) return false;
    s.fd = std::move(fd);
    s.file_size = locked.size;
    s.stamp = stamp_of(locked);
    return true;
}

}  // namespace kalendici::platform::table_engine
