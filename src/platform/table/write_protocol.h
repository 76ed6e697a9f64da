// How a change reaches the file, so that at every moment a crash or a failing disk may stop it
// every dBASE reader reads the old table or the new one, and a failure says which. Each step is
// flushed before the next; a step that fails is undone only as far as undoing keeps the file a
// table that every reader reads, never further. A change in place is one write; an append is
// three; a change of many records, which must be whole or not at all, writes a new file and
// renames it over the old one.
//
// What readers rely on: python3-dbf, GDAL and shapelib read as many records as the header
// counts; python3-dbfread reads records until the end marker (0x1A) or the end of the file,
// whatever the count, and skips those marked deleted. So past the counted records there is
// always the end marker, the end of the file, or records marked deleted.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table_state.h"

namespace kalendici::platform::table_engine {

// Sets the last-update date of a header (bytes 1 to 3) to the clock's day.
void put_todays_date(std::uint8_t* header, LocalClock clock);

// What a change that failed has left: the old table, or the new one, which every reader now
// reads but which the disk, having failed to flush it, may not hold after a crash.
enum class Outcome { unchanged, made_not_on_disk };

// Ends a change that failed with a TableError that says what failed, the outcome and the
// system's reason. The table takes no further change until it is opened again: what the file
// holds may now differ from what we hold.
[[noreturn]] void fail_change(State& s, Message what, Outcome outcome, int error);

// The functions below throw for a failure that leaves the old table. They answer 0, or the
// error of the last flush, after which the change is made and every reader sees it, but the
// disk may not hold it: the caller completes the change in memory, then reports it with
// fail_change(..., Outcome::made_not_on_disk, error).

// Overwrites bytes within the counted records (a field, a deletion flag) and the header's date,
// then flushes. A write that fails puts the old bytes back. Done in memory too.
int change_in_place(State& s, std::uint64_t offset, const char* bytes, std::size_t size, Message what);

// Appends one record (its deletion flag as it is to be) after the counted ones, in three
// flushed steps: the record marked deleted, with an end marker after it (past the count, and
// skipped as deleted by a reader that reads to the end marker), then the header's count and
// date (counted, and deleted for every reader), then the record's own flag. A step that fails
// takes the count back, and only once that is flushed cuts the record off: the file is the old
// one byte for byte where the disk lets us, and otherwise counts a record marked deleted.
// Done in memory too; the caller puts the record into its order.
int append_record(State& s, std::string record, Message what);

// Records first up to, not including, last: the table's own, or, where `bytes` is set, the
// records there in their place (records changed on their way to a new file).
struct RecordRun {
    std::uint32_t first;
    std::uint32_t last;
    const char* bytes = nullptr;
};

// Writes a whole table into a new, empty file and flushes it: the header, the runs of records
// (each `length` bytes, straight from memory, in pieces of about 1 MB), then `added` (whole
// records) and the end marker.
int write_table(int fd, std::span<const std::uint8_t> header, const char* records, std::uint32_t length,
                std::span<const RecordRun> runs, std::string_view added = {});

// Replaces the table's file by a new one beside it holding the header, the runs of the records
// held and `added`: written, flushed and locked under a name of its own, then renamed over the
// old file, and the directory flushed (on Windows moved over it with MoveFileExW, written
// through). Until the rename the old file is untouched, so a failure before it leaves the old
// table and removes the new file. s then holds the new file, its header and its records
// (mapped or read from it on POSIX, the records held moved together on Windows: never a second
// copy in memory); the caller orders them. POSIX and Windows each in a file of their own
// (file_swap.cpp, file_swap_windows.cpp).
int replace_file(State& s, std::vector<std::uint8_t> header, std::span<const RecordRun> runs, std::string_view added,
                 Message what);

// Creates a table file holding the header and `records` (whole records), under a name of its
// own, flushed, and then gives it its name only if that is still free (TableExists otherwise):
// nobody sees a table without its records. A failure leaves no table; a failed flush of the
// directory after the name is given says that the table is made but may not be on the disk.
void create_file(const std::filesystem::path& file, std::span<const std::uint8_t> header, std::string_view records);

// Gives the new file `temporary` the name `file` only where that name is still free (EEXIST
// otherwise): an existing file is never replaced. 0, or an errno value. POSIX and Windows each
// in a file of their own (file_swap.cpp, file_swap_windows.cpp).
int give_free_name(const std::filesystem::path& temporary, const std::filesystem::path& file);

// For the two files of replace_file and create_file:
// The new file of a replace beside the table's, locked, under a name of its own (with the name
// in `temporary`); the change is refused where none can be made.
// `what` is the change, for the message.
table_file_io::Descriptor new_file_beside(const State& s, std::filesystem::path& temporary, Message what);
// Whether the name stands for the file of this status: a rename or a link that reported a
// failure may have been made all the same (on a network file system, say).
bool names_file(const std::filesystem::path& name, const FileStatus& file);
// s takes the new file, which now has the table's name, with its header, its records and their
// count; the stamp is taken anew where the directory's flush (`directory_error`) did not fail.
// Answers `directory_error`.
int adopt_new_file(State& s, table_file_io::Descriptor fd, std::vector<std::uint8_t> header, RecordBuffer records,
                   std::uint32_t count, int directory_error);

}  // namespace kalendici::platform::table_engine
