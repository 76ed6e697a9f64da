// The changes of the table engine: creating a table, appending, changing a field in place,
// marking a record deleted and packing, each through its write protocol (write_protocol.h).
// Every change is on disk, flushed, before it returns.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/table/file_stamp.h"
#include "platform/table/ordering_index.h"
#include "platform/table/table_state.h"
#include "platform/table/write_protocol.h"

namespace kalendici::platform {

using namespace table_engine;

namespace {

constexpr const char* kOnlyForReading = "the table is open only for reading";

// Writes a value into a field of a record image; nothing is written to the file.
void put_value(const dbf::Layout& layout, const std::string& file, char* record, const FieldValue& value) {
    if (value.field < 0 || static_cast<std::size_t>(value.field) >= layout.fields.size()) {
        throw std::out_of_range("no field number " + std::to_string(value.field) + " in " + file);
    }
    const FieldSpec& field = layout.fields[static_cast<std::size_t>(value.field)];
    char* out = record + 1 + layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(field.width);
    if (const auto* text = std::get_if<std::string>(&value.value)) {
        const std::size_t n = std::min(text->size(), width);
        std::memcpy(out, text->data(), n);
        std::fill(out + n, out + width, ' ');
        return;
    }
    if (field.type != 'D') {
        throw std::invalid_argument("field " + field.name + " of " + file + " is not a date field");
    }
    if (!dbf::encode_date(std::get<std::int32_t>(value.value), out)) {
        throw TableError(message(Message::date_out_of_range,
                                 {file, std::to_string(std::get<std::int32_t>(value.value)), field.name}));
    }
}

// The table before a change: open for writing, no earlier change of it failed, and it is still
// the file we read or last wrote, as its stamp says (file_stamp.h), at the cost of an fstat()
// and a stat().
State& ready_to_write(State& s) {
    if (s.access != TableAccess::read_write) throw std::logic_error(kOnlyForReading);
    if (!s.change_refused.empty()) throw TableError(s.change_refused);
    if (!unchanged_since_stamp(s)) refuse(Message::table_changed_by_another, s.name);
    return s;
}

// Writes the table without its marked records, and without record `left_out` when it is one,
// to a new file, and renames that over the old one (replace_file). The table is streamed from
// memory to the new file, and the new file is mapped in its place: there is never a second copy
// of the table in memory.
void pack_leaving_out(State& s, std::uint32_t left_out, Message what) {
    // One pass over the records: the runs of those kept, and their keys.
    IndexKeys keys;
    if (s.indexed()) keys.reserve(s.count());
    std::vector<RecordRun> runs;
    std::uint32_t live = 0;
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        if (r == left_out || s.is_deleted_at(r)) continue;
        if (runs.empty() || runs.back().last != r) runs.push_back({r, r});
        ++runs.back().last;
        ++live;
        if (s.indexed()) keys.push_back(s.keys[r]);
    }
    std::vector<std::uint8_t> header = s.header;
    put_todays_date(header.data(), s.clock);
    dbf::put_record_count(header.data(), live);

    const int error = replace_file(s, std::move(header), runs, {}, what);
    s.keys = std::move(keys);
    if (s.indexed()) {
        reorder_by_keys(s);
    } else {
        natural_order(s);
    }
    if (error != 0) fail_change(s, what, Outcome::made_not_on_disk, error);
}

}  // namespace

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields, LocalClock clock) {
    create(file, fields, {}, clock);
}

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields,
                      std::span<const std::vector<FieldValue>> records, LocalClock clock) {
    const std::string name = file.string();
    std::vector<std::uint8_t> header = dbf::new_header(fields);
    put_todays_date(header.data(), clock);
    const dbf::Layout layout = dbf::read_layout(header, header.size(), name);
    std::string bytes;
    bytes.reserve(records.size() * layout.record_length);
    for (const std::vector<FieldValue>& values : records) {
        std::string record(layout.record_length, ' ');
        for (const FieldValue& value : values) put_value(layout, name, record.data(), value);
        bytes += record;
    }
    dbf::put_record_count(header.data(), static_cast<std::uint32_t>(records.size()));
    create_file(file, header, bytes);
}

void DbfTable::append(std::span<const FieldValue> values) {
    State& s = ready_to_write(open_state());
    std::string record = s.blank;
    for (const FieldValue& value : values) put_value(s.layout, s.name, record.data(), value);
    if (s.count() == UINT32_MAX) refuse(Message::table_full, s.name);
    record[0] = dbf::kLiveFlag;
    const int error = append_record(s, std::move(record), Message::adding_record);
    const std::uint32_t r = s.count() - 1;
    if (s.indexed()) s.keys.push_back(index_key(s, r));
    s.position = insert_in_order(s, r);
    s.bof = false;
    if (error != 0) fail_change(s, Message::adding_record, Outcome::made_not_on_disk, error);
}

void DbfTable::replace(const FieldValue& value) {
    State& s = ready_to_write(open_state());
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    std::string record(s.record(r), s.record_length());
    put_value(s.layout, s.name, record.data(), value);
    const std::size_t offset = 1 + s.layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(s.layout.fields[static_cast<std::size_t>(value.field)].width);
    const int error =
        change_in_place(s, s.record_offset(r) + offset, record.data() + offset, width, Message::changing_field);
    if (s.indexed()) {
        if (const std::uint16_t key = index_key(s, r); key != s.keys[r]) {
            s.order.erase(s.order.begin() + static_cast<std::ptrdiff_t>(s.position));
            s.keys[r] = key;
            s.position = insert_in_order(s, r);
        }
    }
    if (error != 0) fail_change(s, Message::changing_field, Outcome::made_not_on_disk, error);
}

void DbfTable::mark_deleted() {
    State& s = ready_to_write(open_state());
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    const char flag = dbf::kDeletedFlag;
    if (const int error = change_in_place(s, s.record_offset(r), &flag, 1, Message::marking_deleted))
        fail_change(s, Message::marking_deleted, Outcome::made_not_on_disk, error);
}

void DbfTable::pack() {
    State& s = ready_to_write(open_state());
    pack_leaving_out(s, s.count(), Message::packing_table);
    go_top();
}

void DbfTable::remove_current() {
    State& s = ready_to_write(open_state());
    if (s.at_end()) return;
    pack_leaving_out(s, s.order[s.position], Message::deleting_record);
    go_top();
}

}  // namespace kalendici::platform
