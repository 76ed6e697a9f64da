// Opening and reading a table, walking it in index order and reading its fields.
#include "platform/table/dbf_table.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/table/file_stamp.h"
#include "platform/table/ordering_index.h"
#include "platform/table/record_buffer.h"
#include "platform/table/table_lock.h"
#include "platform/table/table_state.h"
#include "platform/table/temporary_files.h"

namespace kalendici::platform {

namespace io = table_file_io;
using namespace table_engine;

namespace {

void read_table(State& s) {
    // The fixed file header gives the length of the whole header; both lie in the first read
    // but for tables of very many fields.
    constexpr std::uint64_t kFirstRead = 4096;
    s.header.resize(static_cast<std::size_t>(std::min(s.file_size, kFirstRead)));
    if (int error = io::read_all(s.fd.get(), s.header.data(), s.header.size(), 0)) {
        refuse(Message::table_not_read, s.name, error);
    }
    const std::size_t first_size = std::min(s.header.size(), dbf::kFileHeaderSize);
    const std::uint32_t header_length =
        dbf::header_length_of(std::span(s.header.data(), first_size), s.file_size, s.name);
    const std::size_t read = s.header.size();
    s.header.resize(header_length);
    if (header_length > read) {
        if (int error = io::read_all(s.fd.get(), s.header.data() + read, header_length - read, read)) {
            refuse(Message::table_not_read, s.name, error);
        }
    }
    s.layout = dbf::read_layout(s.header, s.file_size, s.name);
    // A header that counts fewer records than the file holds is read as it says: what lies
    // after the counted records is not part of the table (it is what an append leaves when it
    // is cut short before it writes the header).
    const std::size_t area = std::size_t{s.count()} * s.record_length();
    const std::size_t map_from =
        s.access == TableAccess::read_only ? RecordBuffer::kMapForReadingFrom : RecordBuffer::kMapFrom;
    if (const int error = s.records.load(s.fd.get(), header_length, area, map_from))
        refuse(Message::table_not_read, s.name, error);
    s.blank.assign(s.record_length(), ' ');
}

// A snapshot read without the lock is read again when its header changed meanwhile; a writer
// takes a few milliseconds a change.
constexpr int kSnapshotAttempts = 20;
constexpr std::chrono::milliseconds kSnapshotPause{5};

// Whether the header on disk is still the one read, byte for byte.
bool header_unchanged(const State& s) {
    std::vector<std::uint8_t> again(s.header.size());
    return io::read_all(s.fd.get(), again.data(), again.size(), 0) == 0 && again == s.header;
}

}  // namespace

DbfTable::DbfTable(std::unique_ptr<State> state) : state_(std::move(state)) {}
DbfTable::DbfTable(DbfTable&& other) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&& other) noexcept = default;
DbfTable::~DbfTable() = default;

DbfTable DbfTable::open(const std::filesystem::path& file, TableAccess access, LocalClock clock) {
    auto state = std::make_unique<State>();
    state->path = file;
    state->name = file.string();
    state->access = access;
    state->clock = clock;
    // Where a pack puts its new file, for a writer: the target of a symbolic link.
    state->write_path = file;
    std::error_code ec;
    if (access == TableAccess::read_write && std::filesystem::is_symlink(file, ec))
        state->write_path = std::filesystem::canonical(file, ec);
    if (state->write_path.empty()) state->write_path = file;
    for (int attempt = 1;; ++attempt) {
        open_locked(*state);
        try {
            read_table(*state);
            if (state->locked || header_unchanged(*state)) break;
        } catch (const std::bad_alloc&) {
            refuse(Message::table_out_of_memory, state->name);
        } catch (const TableError&) {
            // Unlocked, a file that a writer is changing may be caught between two of its steps.
            if (state->locked || attempt == kSnapshotAttempts) throw;
        }
        // It kept changing under every read: as busy as a table in use.
        if (attempt == kSnapshotAttempts) refuse(Message::table_in_use, state->name);
        std::this_thread::sleep_for(kSnapshotPause);
    }
    if (access == TableAccess::read_write) {
        seal_stamp(*state);
        remove_leftovers(state->write_path);
    }
    state->natural_order_pending = true;
    return DbfTable(std::move(state));
}

void DbfTable::close() { state_.reset(); }

bool DbfTable::is_open() const { return state_ != nullptr; }

DbfTable::State& DbfTable::table_state() const {
    if (!state_) throw std::logic_error("the table is not open");
    if (state_->records.lost()) refuse(Message::table_changed_by_another, state_->name);
    return *state_;
}

DbfTable::State& DbfTable::open_state() const {
    State& s = table_state();
    if (s.natural_order_pending) {
        natural_order(s);
        s.bof = s.order.empty();
        s.natural_order_pending = false;
    }
    return s;
}

const std::filesystem::path& DbfTable::path() const {
    State& s = table_state();
    return s.path;
}

const std::vector<FieldSpec>& DbfTable::fields() const {
    State& s = table_state();
    return s.layout.fields;
}

int DbfTable::field_number(std::string_view name) const {
    State& s = table_state();
    for (std::size_t i = 0; i < s.layout.fields.size(); ++i) {
        if (dbf::same_field_name(s.layout.fields[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

void DbfTable::build_index(int field, KeyOfStored key, int key_values) {
    try {
        build_index(field, key, key_values, keys_of(field, key_values, key));
    } catch (const std::bad_alloc&) {
        refuse_memory();
    }
}

void DbfTable::refuse_memory() const { refuse(Message::table_out_of_memory, table_state().name); }

void DbfTable::build_index(int field, KeyOfStored key, int key_values, IndexKeys keys) {
    State& s = table_state();
    check_field(s, field);
    index_records(s, field, key, key_values, std::move(keys));
    go_top();
}

void DbfTable::refuse_key(int key, int key_values) {
    if (key_values <= 0) throw std::invalid_argument("an index needs at least one key value");
    if (key_values > kMostKeyValues)
        throw std::invalid_argument("an index has at most " + std::to_string(kMostKeyValues) + " key values");
    throw std::out_of_range("key " + std::to_string(key) + " outside 0.." + std::to_string(key_values - 1));
}

void DbfTable::go_top() {
    State& s = open_state();
    s.position = 0;
    s.bof = s.order.empty();
}

void DbfTable::go_bottom() {
    State& s = open_state();
    s.position = s.order.empty() ? 0 : s.order.size() - 1;
    s.bof = s.order.empty();
}

void DbfTable::skip(long count) {
    State& s = open_state();
    if (count > 0) {
        const auto step = static_cast<unsigned long>(count);
        s.position = step >= s.order.size() - std::min(s.position, s.order.size()) ? s.order.size() : s.position + step;
        s.bof = false;
        // Index order jumps about the file: asking for the record a few steps ahead keeps the
        // memory busy while the caller looks at the current one.
        constexpr std::size_t kLookAhead = 16;
        if (s.position + kLookAhead < s.order.size()) __builtin_prefetch(s.record(s.order[s.position + kLookAhead]));
    } else if (count < 0) {
        const unsigned long step = 0UL - static_cast<unsigned long>(count);
        if (step > s.position) {
            s.position = 0;
            s.bof = true;
        } else {
            s.position -= step;
            s.bof = false;
        }
    }
}

bool DbfTable::eof() const {
    State& s = open_state();
    return s.at_end();
}

bool DbfTable::bof() const {
    State& s = open_state();
    return s.bof;
}

std::uint32_t DbfTable::record_number() const {
    State& s = open_state();
    return s.at_end() ? s.count() + 1 : s.order[s.position] + 1;
}

void DbfTable::go_to(std::uint32_t record) {
    State& s = open_state();
    s.bof = false;
    s.position = record >= 1 && record <= s.count() ? position_of(s, record - 1) : s.order.size();
}

std::uint32_t DbfTable::record_count() const {
    State& s = table_state();
    return s.count();
}

std::uint32_t DbfTable::index_position() const {
    State& s = open_state();
    return static_cast<std::uint32_t>(s.position);
}

std::uint32_t DbfTable::order_size() const {
    State& s = open_state();
    return static_cast<std::uint32_t>(s.order.size());
}

bool DbfTable::is_deleted(std::uint32_t record) const {
    State& s = table_state();
    if (record < 1 || record > s.count()) throw std::out_of_range("no such record");
    return s.is_deleted_at(record - 1);
}

bool DbfTable::locate(const std::function<bool()>& condition) {
    for (go_top(); !eof(); skip(1)) {
        if (condition()) return true;
    }
    return false;
}

void DbfTable::evaluate(const std::function<void()>& action, const std::function<bool()>& condition) {
    for (go_top(); !eof(); skip(1)) {
        if (condition()) action();
    }
}

DbfTable::RecordArea DbfTable::records() const {
    const State& s = table_state();
    return {s.records.data(), s.count(), s.record_length()};
}

std::size_t DbfTable::field_offset(int field) const {
    const State& s = table_state();
    check_field(s, field);
    return 1 + s.layout.offsets[static_cast<std::size_t>(field)];
}

std::string_view DbfTable::bytes(std::uint32_t record, int field) const {
    State& s = table_state();
    check_field(s, field);
    if (record < 1 || record > s.count()) {
        throw std::out_of_range("no record number " + std::to_string(record) + " in " + s.name);
    }
    return s.field_text(record - 1, field);
}

std::int32_t DbfTable::date(std::uint32_t record, int field) const { return dbf::decode_date(bytes(record, field)); }

std::string_view DbfTable::bytes(int field) const {
    State& s = open_state();
    if (!s.at_end()) return bytes(s.order[s.position] + 1, field);
    check_field(s, field);
    const auto f = static_cast<std::size_t>(field);
    return std::string_view(s.blank).substr(1 + s.layout.offsets[f],
                                            static_cast<std::size_t>(s.layout.fields[f].width));
}

std::int32_t DbfTable::date(int field) const { return dbf::decode_date(bytes(field)); }
}  // namespace kalendici::platform
