// What an open table holds, shared by the engine's units: the file, its header and records in
// memory, and the ordering index over them. Not for use outside the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/local_clock.h"
#include "platform/base/messages.h"
#include "platform/table/dbf_layout.h"
#include "platform/table/dbf_table.h"
#include "platform/table/file_stamp.h"
#include "platform/table/large_arrays.h"
#include "platform/table/record_buffer.h"
#include "platform/table/table_file_io.h"

namespace kalendici::platform {

// Record indices, one per record of a table.
using RecordNumbers = std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>>;
using IndexKeys = DbfTable::IndexKeys;

struct DbfTable::State {
    std::filesystem::path path;        // as the caller named it
    std::filesystem::path write_path;  // where a pack puts the new file: symbolic links followed
    std::string name;                  // for messages
    LocalClock clock = nullptr;        // gives the last-update date of each change
    TableAccess access = TableAccess::read_write;
    table_file_io::Descriptor fd;
    bool locked = true;                // false for a snapshot read while a writer held the table
    table_engine::FileStamp stamp;     // the file as last read or written, for writers
    std::string change_refused;        // the message of a change that failed: no change after it
    std::vector<std::uint8_t> header;  // as read, kept byte for byte
    dbf::Layout layout;
    std::uint64_t file_size = 0;
    RecordBuffer records;
    std::string blank;

    int key_field = 0;
    KeyOfStored key = nullptr;  // set once an index is built
    int key_values = 0;
    IndexKeys keys;            // per record, while indexed
    RecordNumbers order;       // record indices (0-based) in index order
    std::size_t position = 0;  // in `order`; order.size() is end-of-file
    bool bof = false;
    // The record order of a table just opened is made when it is first walked: a table whose
    // index is built at once never needs it.
    bool natural_order_pending = false;

    std::uint32_t count() const { return layout.record_count; }
    std::uint32_t record_length() const { return layout.record_length; }
    const char* record(std::uint32_t index) const { return records.data() + std::size_t{index} * layout.record_length; }
    bool is_deleted_at(std::uint32_t index) const { return record(index)[0] == dbf::kDeletedFlag; }
    std::uint64_t record_offset(std::uint32_t index) const {
        return layout.header_length + std::uint64_t{index} * layout.record_length;
    }
    // The stored text of a field of record `index`; the field number has been checked.
    std::string_view field_text(std::uint32_t index, int field) const {
        const auto f = static_cast<std::size_t>(field);
        return {record(index) + 1 + layout.offsets[f], static_cast<std::size_t>(layout.fields[f].width)};
    }
    bool at_end() const { return position >= order.size(); }
    bool indexed() const { return key != nullptr; }
};

namespace table_engine {

using State = DbfTable::State;

// Throws a TableError with the message about the file, then the system's reason if any.
[[noreturn]] void refuse(Message id, const std::string& file);
[[noreturn]] void refuse(Message id, const std::string& file, int error);
[[noreturn]] void refuse(const std::string& text, int error);

// Throws std::out_of_range for a field number the table does not have.
void check_field(const State& s, int field);

std::filesystem::path directory_of(const std::filesystem::path& file);

}  // namespace table_engine
}  // namespace kalendici::platform
