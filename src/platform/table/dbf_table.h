// A dBASE III table engine: the whole file in memory, opened exclusively to change it or shared
// to read it, every change written through at once, and one ordering index kept in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/local_clock.h"
#include "platform/table/large_arrays.h"

namespace kalendici::platform {

namespace dbf {
struct Layout;
}

// A refusal or failure of the engine; the message names the file and the fault.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creating a table whose name is already taken (by another program, or another run of ours
// that was first).
class TableExists : public TableError {
public:
    using TableError::TableError;
};

// Read-write: locked exclusively, for changing the table; read-only: under a shared lock, so
// that readers run side by side and keep writers out, and the table may be read-only.
// Snapshot: read-only, and where a writer holds the table, read without the lock, as the table
// stands at one moment (DbfTable::open says why that is sound).
enum class TableAccess { read_only, read_write, snapshot };

struct FieldSpec {
    std::string name;  // stored in upper case, at most 10 characters
    char type = 'C';   // C, D, N or L
    int width = 0;
    int decimals = 0;
};

// A value for a field: the text of a character field (padded or cut to its width, as are the
// texts of N and L fields), or a Julian day number for a date field (0 = empty date).
struct FieldValue {
    int field = 0;
    std::variant<std::string, std::int32_t> value;
};

class DbfTable {
public:
    class Changes;

    // The key of a record for the ordering index, 0 .. key_values - 1, from the stored text of
    // one of its fields.
    using KeyOfStored = int (*)(std::string_view stored);
    // An index has at most this many key values: its keys are kept in 16 bits, one value left
    // for the records it leaves out.
    static constexpr int kMostKeyValues = 0xFFFF;
    static constexpr char kDeletedFlag = '*';

    // Writes a table with these fields and these records (each record's other fields blank),
    // whole, under a name of its own, and then gives it its name: nobody ever sees the table
    // without its records. An existing file is never replaced: TableExists. The clock gives the
    // header's last-update date, here and on every change of an opened table.
    static void create(const std::filesystem::path& file, std::span<const FieldSpec> fields,
                       std::span<const std::vector<FieldValue>> records, LocalClock clock = current_local_time);
    static void create(const std::filesystem::path& file, std::span<const FieldSpec> fields,
                       LocalClock clock = current_local_time);
    // The same with the records that `records` appends (Changes for these fields, without
    // replaced values).
    static void create(const std::filesystem::path& file, std::span<const FieldSpec> fields, const Changes& records,
                       LocalClock clock = current_local_time);
    // Opens, validates, reads the whole file. Until an index is built the order is the record
    // order.
    // - Read-write is exclusive: an flock() lock and an fcntl() write lock; read-only takes both
    //   shared. A file that another program holds against us either way is refused ("... is in
    //   use by another program"). A file whose permissions let nobody write it is refused for
    //   writing even where the system would let us (as root).
    // - Refused, and never written to: anything that is not a dBASE III table (version byte
    //   0x03, or 0x83 without memo fields), memo fields, a header that disagrees with its
    //   fields or with the size of the file, a record count larger than the records present.
    // - The header's count is what counts: bytes after the counted records (what an append cut
    //   short leaves, or another program's leftovers) are not part of the table; an append
    //   writes its record over them, a pack leaves them out. A missing end marker, bytes after
    //   it, a language-driver byte, extra bytes after the header terminator and any last-update
    //   date are taken as they are and kept.
    // - Records marked deleted when the order is built are left out of it (the next pack
    //   removes them), as other dBASE programs hide them.
    // - A table that the memory the process may have cannot hold is refused by name.
    // - A snapshot takes the shared lock where it can. Where a writer holds the table, it reads
    //   the table unlocked, relying on how this engine writes (write_protocol.h): an append
    //   never touches the counted records, and writes its record before the count that takes
    //   it in (its live flag, one byte, after); a pack and a removal write a new file and
    //   rename it, and the file a reader has open is never written again. So the records that
    //   a header counts, once it is read, stay as they are, and a header read twice the same,
    //   before and after the records, counts records that were whole all the while. A header
    //   that changed (a torn read, an append undone), or a file that did not read as a table
    //   at that moment, is read again, from its name, a few times over a short while. What the
    //   table holds may be older by a change than what the writer shows a moment later: every
    //   change is either in it or not.
    static DbfTable open(const std::filesystem::path& file, TableAccess access = TableAccess::read_write,
                         LocalClock clock = current_local_time);

    DbfTable(DbfTable&& other) noexcept;
    DbfTable& operator=(DbfTable&& other) noexcept;
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;
    ~DbfTable();

    void close();
    bool is_open() const;
    const std::filesystem::path& path() const;

    const std::vector<FieldSpec>& fields() const;
    // The field of that name, without regard to case; -1 when there is none.
    int field_number(std::string_view name) const;

    // Orders the records by ascending key of the field, equal keys in record order (a stable
    // counting sort). The order stays current on append, field assignment and pack. Where the
    // memory the process may have cannot hold the order, a TableError says so.
    void build_index(int field, KeyOfStored key, int key_values);
    // The same with the key known when compiling: the pass over the records calls it inline.
    template <KeyOfStored Key>
    void build_index(int field, int key_values) {
        try {
            build_index(field, Key, key_values,
                        keys_of(field, key_values, [](std::string_view stored) { return Key(stored); }));
        } catch (const std::bad_alloc&) {
            refuse_memory();
        }
    }

    // Navigation, in index order. Past the last record the table is at end-of-file, on a blank
    // record; before the first it stays on the first record with beginning-of-file set.
    void go_top();
    void go_bottom();
    void skip(long count = 1);
    bool eof() const;
    bool bof() const;
    // Physical record number (1-based) of the current record; record_count() + 1 at
    // end-of-file. go_to a number outside 1..record_count() goes to end-of-file.
    std::uint32_t record_number() const;
    void go_to(std::uint32_t record);
    std::uint32_t record_count() const;
    // The current record's place in index order (0-based); order_size() at end-of-file.
    std::uint32_t index_position() const;
    // The number of records in the order: record_count() less the records that were already
    // marked deleted when the order was built (by another program, or before a pack that failed).
    std::uint32_t order_size() const;
    bool is_deleted(std::uint32_t record) const;

    // From the first record in index order forward to the first record meeting the condition:
    // true and the table on that record; otherwise false and the table at end-of-file.
    bool locate(const std::function<bool()>& condition);
    // From the first record in index order to the end, runs the action on each record meeting
    // the condition; afterwards the table is at end-of-file.
    void evaluate(const std::function<void()>& action, const std::function<bool()>& condition);

    // The counted records in file order as stored, each record_length bytes, its deletion flag
    // first: for a pass over every record without a call per record. Valid until the table
    // next changes.
    struct RecordArea {
        const char* first = nullptr;
        std::uint32_t count = 0;
        std::uint32_t record_length = 0;

        static bool is_deleted(const char* record) { return record[0] == kDeletedFlag; }
    };
    RecordArea records() const;
    // Where a field's stored bytes begin within a record.
    std::size_t field_offset(int field) const;

    // Field access. The stored bytes of a field, and a date field as a Julian day number (0 when
    // it does not hold a valid YYYYMMDD). Record numbers are 1-based; the current-record forms
    // answer the blank record at end-of-file.
    std::string_view bytes(std::uint32_t record, int field) const;
    std::int32_t date(std::uint32_t record, int field) const;
    std::string_view bytes(int field) const;
    std::int32_t date(int field) const;

    // Writing, on a table opened read-write (otherwise std::logic_error). Each call changes the
    // file on disk before it returns. Each first checks that the file is still as we read it or
    // last wrote it, and that its name still stands for it (file_stamp.h): the locks are
    // advisory, and a program that does not take them may have changed the file in place or
    // renamed another over it. Then nothing is written, and a TableError says so.
    // A change that fails (a full or failing disk) leaves a table that every reader reads, the
    // old one or the new one (write_protocol.h), and its TableError says which: unchanged, or
    // made but perhaps not on the disk. The table then takes no further change until it is
    // opened again.
    // Appends one record holding these values (other fields blank) in one write; it becomes
    // the current record.
    void append(std::span<const FieldValue> values);
    void replace(const FieldValue& value);
    // Marks the current record deleted; at end-of-file nothing happens. The record keeps its
    // place in the order until the pack that follows.
    void mark_deleted();
    // Writes the table without its marked records to a new file beside it, flushes it and
    // renames it over the old one; the index is rebuilt. The table goes to its first record.
    void pack();
    // Removes the current record: a pack that leaves it out as well. The old file is not
    // touched, so a removal that fails before the new file has its name leaves it byte for byte
    // as it was. Nothing at end-of-file.
    void remove_current();
    // Changes gathered for this table (Changes below), to be written by apply().
    Changes changes() const;
    // Writes every change at once, whole or not at all: the table with the replaced values in
    // its records and the appended records after them goes to a new file beside it, which is
    // flushed and renamed over the old one, as a pack is (records marked deleted are kept as
    // they are). The old file is not touched before the rename. The order is built again; the
    // table goes to its first record. Nothing is written when there is no change.
    void apply(const Changes& changes);

    struct State;

    // The index's keys, one per record; kLeftOut for a record the order leaves out.
    using IndexKeys = std::vector<std::uint16_t, LargeArrayAllocator<std::uint16_t>>;
    static constexpr std::uint16_t kLeftOut = kMostKeyValues;

private:
    explicit DbfTable(std::unique_ptr<State> state);
    // One pass over the records: each live record's key, checked against key_values.
    template <class Key>
    IndexKeys keys_of(int field, int key_values, Key key) const;
    void build_index(int field, KeyOfStored key, int key_values, IndexKeys keys);
    [[noreturn]] static void refuse_key(int key, int key_values);
    // A TableError for a table that the memory the process may have cannot hold, for its name.
    [[noreturn]] void refuse_memory() const;
    // Both throw std::logic_error when the table is closed, and a TableError when its mapped
    // file was cut short under it (bus_error_guard.h); open_state() also makes sure the table
    // has an order to walk.
    State& table_state() const;
    State& open_state() const;
    std::unique_ptr<State> state_;
};

// Records to append and field values to put into records, gathered first and then written as
// one change (DbfTable::apply, or DbfTable::create for a new table). The appended records are
// kept as the bytes they will be stored as, one after the other: a change of many thousand
// records costs their size in memory and little more.
class DbfTable::Changes {
public:
    // Changes of a new table `file` with these fields, to be created (only appends).
    Changes(const std::filesystem::path& file, std::span<const FieldSpec> fields);

    // A record holding these values (other fields blank), appended after the others. Throws as
    // append() does for a value that the field cannot take.
    void append(std::span<const FieldValue> values);
    // The value put into the field of record `record` (1-based) of the table the changes are
    // applied to; a later value for the same field of the same record wins.
    void replace(std::uint32_t record, FieldValue value);

    std::uint32_t appended() const { return appended_; }
    bool empty() const { return appended_ == 0 && replaced_.empty(); }

private:
    friend class DbfTable;
    Changes(std::shared_ptr<const dbf::Layout> layout, std::string name);

    std::shared_ptr<const dbf::Layout> layout_;
    std::string name_;   // the table's, for messages
    std::string blank_;  // a record of blanks
    std::string added_;  // the appended records, whole
    std::uint32_t appended_ = 0;
    struct Replaced {
        std::uint32_t record;  // 0-based
        FieldValue value;
    };
    std::vector<Replaced> replaced_;
};

template <class Key>
DbfTable::IndexKeys DbfTable::keys_of(int field, int key_values, Key key) const {
    const RecordArea area = records();
    const std::size_t offset = field_offset(field);
    const auto width = static_cast<std::size_t>(fields()[static_cast<std::size_t>(field)].width);
    if (key_values <= 0 || key_values > kMostKeyValues) refuse_key(0, key_values);
    IndexKeys keys(area.count);
    std::uint16_t* const out = keys.data();
    const char* record = area.first;
    for (std::uint32_t r = 0; r < area.count; ++r, record += area.record_length) {
        if (RecordArea::is_deleted(record)) {
            out[r] = kLeftOut;
            continue;
        }
        const int k = key(std::string_view(record + offset, width));
        if (k < 0 || k >= key_values) refuse_key(k, key_values);
        out[r] = static_cast<std::uint16_t>(k);
    }
    return keys;
}

}  // namespace kalendici::platform
