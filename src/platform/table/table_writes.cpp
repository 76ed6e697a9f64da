// The changes of the table engine: creating a table, appending, changing a field in place,
// marking a record deleted, packing, and many records added and changed at once, each through
// its write protocol (write_protocol.h). Every change is on disk, flushed, before it returns.
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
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

// The layout of a new table with these fields.
dbf::Layout new_layout(std::span<const FieldSpec> fields, const std::string& name) {
    const std::vector<std::uint8_t> header = dbf::new_header(fields);
    return dbf::read_layout(header, header.size(), name);
}

}  // namespace

DbfTable::Changes::Changes(std::shared_ptr<const dbf::Layout> layout, std::string name)
    : layout_(std::move(layout)), name_(std::move(name)), blank_(layout_->record_length, ' ') {}

DbfTable::Changes::Changes(const std::filesystem::path& file, std::span<const FieldSpec> fields)
    : Changes(std::make_shared<const dbf::Layout>(new_layout(fields, file.string())), file.string()) {}

void DbfTable::Changes::append(std::span<const FieldValue> values) {
    if (appended_ == UINT32_MAX) refuse(Message::table_full, name_);
    const std::size_t at = added_.size();
    added_ += blank_;
    try {
        for (const FieldValue& value : values) put_value(*layout_, name_, added_.data() + at, value);
    } catch (...) {
        added_.resize(at);
        throw;
    }
    added_[at] = dbf::kLiveFlag;
    ++appended_;
}

void DbfTable::Changes::replace(std::uint32_t record, FieldValue value) {
    if (record < 1) throw std::out_of_range("no record number 0 in " + name_);
    // The value is tried on a record of blanks, so that one the field cannot take is refused
    // now, as append() refuses it, and not when the changes are written.
    std::string scratch = blank_;
    put_value(*layout_, name_, scratch.data(), value);
    replaced_.push_back({record - 1, std::move(value)});
}

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields, LocalClock clock) {
    create(file, fields, Changes(file, fields), clock);
}

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields,
                      std::span<const std::vector<FieldValue>> records, LocalClock clock) {
    Changes changes(file, fields);
    for (const std::vector<FieldValue>& values : records) changes.append(values);
    create(file, fields, changes, clock);
}

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields, const Changes& records,
                      LocalClock clock) {
    if (!records.replaced_.empty()) throw std::logic_error("a new table has no records to change");
    std::vector<std::uint8_t> header = dbf::new_header(fields);
    if (dbf::read_layout(header, header.size(), file.string()).offsets != records.layout_->offsets)
        throw std::logic_error("records made for other fields");
    put_todays_date(header.data(), clock);
    dbf::put_record_count(header.data(), records.appended_);
    create_file(file, header, records.added_);
}

DbfTable::Changes DbfTable::changes() const {
    const State& s = table_state();
    return Changes(std::make_shared<const dbf::Layout>(s.layout), s.name);
}

void DbfTable::apply(const Changes& changes) {
    State& s = ready_to_write(open_state());
    if (changes.layout_->record_length != s.record_length() || changes.layout_->offsets != s.layout.offsets)
        throw std::logic_error("changes made for another table");
    if (changes.empty()) return;
    if (std::uint64_t{s.count()} + changes.appended_ > UINT32_MAX) refuse(Message::table_full, s.name);
    const std::uint32_t length = s.record_length();

    // The records that change, in the order of the file, each with all its new values.
    std::vector<std::uint32_t> changed;
    for (const Changes::Replaced& replaced : changes.replaced_) {
        if (replaced.record >= s.count())
            throw std::out_of_range("no record number " + std::to_string(replaced.record + 1) + " in " + s.name);
        changed.push_back(replaced.record);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::string images(changed.size() * length, ' ');
    for (std::size_t k = 0; k < changed.size(); ++k) std::memcpy(&images[k * length], s.record(changed[k]), length);
    for (const Changes::Replaced& replaced : changes.replaced_) {
        const auto k = static_cast<std::size_t>(std::lower_bound(changed.begin(), changed.end(), replaced.record) -
                                                changed.begin());
        put_value(s.layout, s.name, &images[k * length], replaced.value);
    }

    // The table's own records between them.
    std::vector<RecordRun> runs;
    std::uint32_t next = 0;
    for (std::size_t k = 0; k < changed.size(); ++k) {
        if (changed[k] > next) runs.push_back({next, changed[k]});
        runs.push_back({changed[k], changed[k] + 1, &images[k * length]});
        next = changed[k] + 1;
    }
    if (next < s.count()) runs.push_back({next, s.count()});

    const std::uint32_t old_count = s.count();
    std::vector<std::uint8_t> header = s.header;
    put_todays_date(header.data(), s.clock);
    dbf::put_record_count(header.data(), old_count + changes.appended_);
    const int error = replace_file(s, std::move(header), runs, changes.added_, Message::changing_records);

    if (s.indexed()) {
        for (const std::uint32_t r : changed)
            if (s.keys[r] != kLeftOut) s.keys[r] = index_key(s, r);
        for (std::uint32_t r = old_count; r < s.count(); ++r) s.keys.push_back(index_key(s, r));
        reorder_by_keys(s);
    } else {
        natural_order(s);
    }
    s.position = 0;
    s.bof = s.order.empty();
    if (error != 0) fail_change(s, Message::changing_records, Outcome::made_not_on_disk, error);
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
