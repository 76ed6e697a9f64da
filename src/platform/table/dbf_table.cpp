#include "platform/table/dbf_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/table/dbf_layout.h"
#include "platform/table/large_arrays.h"
#include "platform/table/table_file_io.h"

namespace kalendici::platform {

namespace io = table_file_io;

namespace {

// The record area: grows like a vector, but is not cleared before the file is read into it.
// A large table is mapped from the file instead of read: its pages come straight from the page
// cache, copied only where the program changes them, so opening costs no clearing and no copy.
// A large area that must be allocated is asked for in huge pages.
class ByteBuffer {
public:
    static constexpr std::size_t kMapFrom = std::size_t{1} << 20;

    void allocate(std::size_t size) {
        mapping_.reset();
        heap_ = std::make_unique_for_overwrite<char[]>(size);
        data_ = heap_.get();
        size_ = capacity_ = size;
        advise_huge_pages(data_, size);
    }
    // The file's bytes from `offset` on, mapped privately; false when the system refuses, and
    // the caller reads them instead.
    bool map_file(int fd, std::uint64_t offset, std::size_t size) {
        const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
        const std::uint64_t start = offset / page * page;
        const std::size_t length = size + static_cast<std::size_t>(offset - start);
        // Populated read-only, so that the pages are shared rather than copied; the first change
        // makes the mapping writable, and copies only the pages it touches. A table that is
        // only read never pays for that.
        void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(start));
        if (base == MAP_FAILED) return false;
        heap_.reset();
        mapping_ = Mapping(base, length);
        data_ = static_cast<char*>(base) + (offset - start);
        size_ = capacity_ = size;
        return true;
    }
    void append(const char* bytes, std::size_t count) {
        if (size_ + count > capacity_) {
            const std::size_t capacity = std::max({size_ + count, capacity_ * 2, std::size_t{4096}});
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (size_ > 0) std::memcpy(grown.get(), data_, size_);
            heap_ = std::move(grown);
            mapping_.reset();
            data_ = heap_.get();
            capacity_ = capacity;
        }
        std::memcpy(data_ + size_, bytes, count);
        size_ += count;
    }
    char* data() {
        mapping_.make_writable();
        return data_;
    }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    class Mapping {
    public:
        Mapping() = default;
        Mapping(void* base, std::size_t length) : base_(base), length_(length) {}
        Mapping(Mapping&& other) noexcept { *this = std::move(other); }
        Mapping& operator=(Mapping&& other) noexcept {
            reset();
            std::swap(base_, other.base_);
            std::swap(length_, other.length_);
            std::swap(writable_, other.writable_);
            return *this;
        }
        ~Mapping() { reset(); }
        void reset() {
            if (base_ != nullptr) ::munmap(base_, length_);
            base_ = nullptr;
            length_ = 0;
            writable_ = false;
        }
        void make_writable() {
            if (base_ == nullptr || writable_) return;
            if (::mprotect(base_, length_, PROT_READ | PROT_WRITE) != 0)
                throw std::system_error(errno, std::generic_category(), "the table in memory cannot be changed");
            writable_ = true;
        }

    private:
        void* base_ = nullptr;
        std::size_t length_ = 0;
        bool writable_ = false;
    };

    std::unique_ptr<char[]> heap_;
    Mapping mapping_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Record indices, one per record of a table.
using RecordNumbers = std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>>;

struct Today {
    int year, month, day;
};

Today today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::filesystem::path directory_of(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A new file beside `file` under a name of its own, opened for writing with `mode`.
io::Descriptor create_beside(const std::filesystem::path& file, mode_t mode, std::filesystem::path& created,
                             int& error) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(".");
        name.append(file.filename().string())
            .append(".new-")
            .append(std::to_string(::getpid()))
            .append("-")
            .append(std::to_string(counter++));
        created = directory_of(file) / name;
        io::Descriptor fd(::open(created.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.valid()) return fd;
        if (errno != EEXIST) break;
    }
    error = errno;
    return {};
}

[[noreturn]] void refuse(const std::string& file, const std::string& fault) { throw TableError(file + " " + fault); }

[[noreturn]] void refuse(const std::string& file, const std::string& fault, int error) {
    throw TableError(file + " " + fault + ": " + io::error_text(error));
}

}  // namespace

struct DbfTable::State {
    std::filesystem::path path;        // as the caller named it
    std::filesystem::path write_path;  // where a pack puts the new file: symbolic links followed
    std::string name;                  // for messages
    io::Descriptor fd;
    std::vector<std::uint8_t> header;  // as read, kept byte for byte
    dbf::Layout layout;
    std::uint64_t file_size = 0;
    ByteBuffer records;
    std::string blank;

    int key_field = 0;
    KeyOfStored key = nullptr;
    bool indexed = false;
    int key_values = 0;
    RecordNumbers keys;        // per record, while indexed
    RecordNumbers order;       // record indices (0-based) in index order
    std::size_t position = 0;  // in `order`; order.size() is end-of-file
    bool bof = false;
    // The record order of a table just opened is made when it is first walked: a table whose
    // index is built at once never needs it.
    bool natural_order_pending = false;

    std::uint32_t count() const { return layout.record_count; }
    std::uint32_t record_length() const { return layout.record_length; }
    const char* record(std::uint32_t index) const { return records.data() + std::size_t{index} * layout.record_length; }
    std::uint64_t record_offset(std::uint32_t index) const {
        return layout.header_length + std::uint64_t{index} * layout.record_length;
    }
    // The stored text of a field of record `index`; the field number has been checked.
    std::string_view field_text(std::uint32_t index, int field) const {
        const auto f = static_cast<std::size_t>(field);
        return {record(index) + 1 + layout.offsets[f], static_cast<std::size_t>(layout.fields[f].width)};
    }
    bool at_end() const { return position >= order.size(); }
};

namespace {

using State = DbfTable::State;

// Opens `file` read-write and locks it. A file that another program replaced between our
// open and our lock (a pack renames a new file over the old one) is opened again, so that
// the lock is always on the file that the name now stands for.
void open_locked(State& s) {
    for (int attempt = 0;; ++attempt) {
        io::Descriptor fd(::open(s.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
        if (!fd.valid()) {
            const int error = errno;
            if (error == ENOENT) refuse(s.name, "does not exist");
            if (error == EACCES || error == EPERM || error == EROFS) {
                refuse(s.name, "cannot be opened for reading and writing", error);
            }
            refuse(s.name, "cannot be opened", error);
        }
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0) refuse(s.name, "cannot be examined", errno);
        if (!S_ISREG(opened.st_mode)) refuse(s.name, "is not a regular file");
        int error = 0;
        switch (io::lock_exclusively(fd.get(), error)) {
            case io::LockResult::taken: break;
            case io::LockResult::in_use: refuse(s.name, "is in use by another program");
            case io::LockResult::failed: refuse(s.name, "cannot be locked", error);
        }
        struct stat named {};
        if (::stat(s.path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            s.fd = std::move(fd);
            s.file_size = static_cast<std::uint64_t>(opened.st_size);
            return;
        }
        if (attempt == 10) refuse(s.name, "is in use by another program");
    }
}

void read_table(State& s) {
    std::uint8_t first[dbf::kFileHeaderSize] = {};
    const std::size_t first_size = static_cast<std::size_t>(std::min<std::uint64_t>(s.file_size, sizeof first));
    if (int error = io::read_all(s.fd.get(), first, first_size, 0)) {
        refuse(s.name, "cannot be read", error);
    }
    const std::uint32_t header_length = dbf::header_length_of(std::span(first, first_size), s.file_size, s.name);
    s.header.resize(header_length);
    if (int error = io::read_all(s.fd.get(), s.header.data(), header_length, 0)) {
        refuse(s.name, "cannot be read", error);
    }
    s.layout = dbf::read_layout(s.header, s.file_size, s.name);
    // A header that counts fewer records than the file holds is read as it says: what lies
    // after the counted records is not part of the table (it is what an append leaves when it
    // is cut short before it writes the header).
    const std::size_t area = std::size_t{s.count()} * s.record_length();
    if (area < ByteBuffer::kMapFrom || !s.records.map_file(s.fd.get(), header_length, area)) {
        s.records.allocate(area);
        if (int error = io::read_all(s.fd.get(), s.records.data(), area, header_length)) {
            refuse(s.name, "cannot be read", error);
        }
    }
    s.blank.assign(s.record_length(), ' ');
}

// A pack or a create that was cut short (the process killed) leaves its new file behind under
// a name of ours. While we hold the table's lock nobody else can be writing one.
void remove_leftovers(const State& s) {
    std::string prefix(".");
    prefix.append(s.write_path.filename().string()).append(".new-");
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(directory_of(s.write_path), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void natural_order(State& s) {
    s.order.clear();
    s.order.reserve(s.count());
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        if (s.record(r)[0] != dbf::kDeletedFlag) s.order.push_back(r);
    }
}

// The places of a stable counting sort: at [k + 1], the number of records of key k in the
// order; a record marked deleted stays out of it.
std::vector<std::uint32_t> key_counts(const State& s) {
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(s.key_values) + 1, 0);
    for (std::uint32_t r = 0; r < s.keys.size(); ++r)
        if (s.record(r)[0] != dbf::kDeletedFlag) ++starts[s.keys[r] + 1];
    return starts;
}

// Orders the records by their keys, each key's records in record order, from the counts of
// key_counts(). Only a table known to hold deleted records reads the records to leave them out.
void sorted_order(State& s, std::vector<std::uint32_t> starts, bool has_deleted) {
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    s.order.resize(starts.back());
    for (std::uint32_t r = 0; r < s.keys.size(); ++r)
        if (!has_deleted || s.record(r)[0] != dbf::kDeletedFlag) s.order[starts[s.keys[r]]++] = r;
}

std::uint32_t checked_key(DbfTable::KeyOfStored key, int key_values, std::string_view stored) {
    const int k = key(stored);
    if (k < 0 || k >= key_values) {
        throw std::out_of_range("key " + std::to_string(k) + " outside 0.." + std::to_string(key_values - 1));
    }
    return static_cast<std::uint32_t>(k);
}

// The key of record `r` (0-based) under the table's index.
std::uint32_t index_key(const State& s, std::uint32_t r) {
    return checked_key(s.key, s.key_values, s.field_text(r, s.key_field));
}

// Where record `r` stands in the order, or order.size() when it is not in it.
std::size_t position_of(const State& s, std::uint32_t r) {
    auto first = s.order.begin();
    auto last = s.order.end();
    if (s.indexed) {
        const std::uint32_t key = s.keys[r];
        first = std::lower_bound(first, last, key, [&](std::uint32_t a, std::uint32_t k) { return s.keys[a] < k; });
        last = std::upper_bound(first, last, key, [&](std::uint32_t k, std::uint32_t a) { return k < s.keys[a]; });
        const auto found = std::find(first, last, r);
        return found == last ? s.order.size() : static_cast<std::size_t>(found - s.order.begin());
    }
    const auto found = std::lower_bound(first, last, r);
    return found != last && *found == r ? static_cast<std::size_t>(found - first) : s.order.size();
}

// Puts record `r` into the order after the records of equal key; answers its place.
std::size_t insert_in_order(State& s, std::uint32_t r) {
    auto place = s.order.end();
    if (s.indexed) {
        place = std::upper_bound(s.order.begin(), s.order.end(), s.keys[r],
                                 [&](std::uint32_t k, std::uint32_t a) { return k < s.keys[a]; });
    }
    const auto inserted = s.order.insert(place, r);
    return static_cast<std::size_t>(inserted - s.order.begin());
}

void check_field(const State& s, int field) {
    if (field < 0 || static_cast<std::size_t>(field) >= s.layout.fields.size()) {
        throw std::out_of_range("no field number " + std::to_string(field) + " in " + s.name);
    }
}

// Writes a value into a field of a record image; nothing is written to the file.
void put_value(const State& s, char* record, const FieldValue& value) {
    check_field(s, value.field);
    const FieldSpec& field = s.layout.fields[static_cast<std::size_t>(value.field)];
    char* out = record + 1 + s.layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(field.width);
    if (const auto* text = std::get_if<std::string>(&value.value)) {
        const std::size_t n = std::min(text->size(), width);
        std::memcpy(out, text->data(), n);
        std::fill(out + n, out + width, ' ');
        return;
    }
    if (field.type != 'D') {
        throw std::invalid_argument("field " + field.name + " of " + s.name + " is not a date field");
    }
    if (!dbf::encode_date(std::get<std::int32_t>(value.value), out)) {
        refuse(s.name, "cannot hold the date of day number " + std::to_string(std::get<std::int32_t>(value.value)) +
                           " in field " + field.name + ": only the years 1 to 9999 can be stored");
    }
}

// The header bytes 1 to 3 as they are after a change made today.
std::array<std::uint8_t, 3> todays_update_date() {
    const Today now = today();
    std::uint8_t header[4] = {};
    dbf::put_update_date(header, now.year, now.month, now.day);
    return {header[1], header[2], header[3]};
}

// Writes bytes in place (the file does not grow), with the last-update date, and flushes;
// on failure puts the old bytes back as far as it can and reports.
void write_in_place(State& s, std::uint64_t offset, const char* bytes, std::size_t size, const std::string& what) {
    const std::string old_bytes(s.records.data() + (offset - s.layout.header_length), size);
    const auto date = todays_update_date();
    int error = io::write_all(s.fd.get(), bytes, size, offset);
    if (error == 0 && !std::equal(date.begin(), date.end(), s.header.begin() + 1)) {
        error = io::write_all(s.fd.get(), date.data(), date.size(), 1);
    }
    if (error == 0) error = io::sync_data(s.fd.get());
    if (error != 0) {
        io::write_all(s.fd.get(), old_bytes.data(), old_bytes.size(), offset);
        io::write_all(s.fd.get(), s.header.data() + 1, 3, 1);
        io::sync_data(s.fd.get());
        refuse(s.name, "could not be written (" + what + ")", error);
    }
    std::copy(date.begin(), date.end(), s.header.begin() + 1);
    std::memcpy(s.records.data() + (offset - s.layout.header_length), bytes, size);
}

}  // namespace

DbfTable::DbfTable(std::unique_ptr<State> state) : state_(std::move(state)) {}
DbfTable::DbfTable(DbfTable&& other) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&& other) noexcept = default;
DbfTable::~DbfTable() = default;

void DbfTable::create(const std::filesystem::path& file, std::span<const FieldSpec> fields) {
    std::vector<std::uint8_t> bytes = dbf::new_header(fields);
    const Today now = today();
    dbf::put_update_date(bytes.data(), now.year, now.month, now.day);
    bytes.push_back(dbf::kEndMarker);

    // Written in full under a name of its own, then given its name only if that is still
    // free: no one ever sees a half-written table, and an existing file is never replaced.
    const std::string name = file.string();
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(file, 0666, temporary, error);
    if (!fd.valid()) refuse(name, "cannot be created", error);
    error = io::write_all(fd.get(), bytes.data(), bytes.size(), 0);
    if (error == 0) error = io::sync_all(fd.get());
    if (error == 0 && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            error = ::link(temporary.c_str(), file.c_str()) == 0 ? 0 : errno;
            ::unlink(temporary.c_str());
        }
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        if (error == EEXIST) refuse(name, "already exists");
        refuse(name, "cannot be created", error);
    }
    io::sync_directory(directory_of(file));
}

DbfTable DbfTable::open(const std::filesystem::path& file) {
    auto state = std::make_unique<State>();
    state->path = file;
    state->name = file.string();
    std::error_code ec;
    state->write_path = std::filesystem::is_symlink(file, ec) ? std::filesystem::canonical(file, ec) : file;
    if (state->write_path.empty()) state->write_path = file;
    open_locked(*state);
    read_table(*state);
    remove_leftovers(*state);
    state->natural_order_pending = true;
    return DbfTable(std::move(state));
}

void DbfTable::close() { state_.reset(); }

bool DbfTable::is_open() const { return state_ != nullptr; }

DbfTable::State& DbfTable::table_state() const {
    if (!state_) throw std::logic_error("the table is not open");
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
    State& s = table_state();
    check_field(s, field);
    if (key_values <= 0) throw std::invalid_argument("an index needs at least one key value");
    // One pass over the records: their keys, and how many records each key has (what
    // key_counts() would find).
    RecordNumbers keys;
    keys.reserve(s.count());
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(key_values) + 1, 0);
    bool has_deleted = false;
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        const std::uint32_t k = checked_key(key, key_values, s.field_text(r, field));
        keys.push_back(k);
        if (s.record(r)[0] == dbf::kDeletedFlag)
            has_deleted = true;
        else
            ++starts[k + 1];
    }
    s.key_field = field;
    s.key = key;
    s.key_values = key_values;
    s.keys = std::move(keys);
    s.indexed = true;
    sorted_order(s, std::move(starts), has_deleted);
    s.natural_order_pending = false;
    go_top();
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
    return s.record(record - 1)[0] == dbf::kDeletedFlag;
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

bool DbfTable::RecordArea::is_deleted(const char* record) { return record[0] == dbf::kDeletedFlag; }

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

void DbfTable::append(std::span<const FieldValue> values) {
    State& s = open_state();
    std::string record = s.blank;
    for (const FieldValue& value : values) put_value(s, record.data(), value);
    if (s.count() == UINT32_MAX) refuse(s.name, "cannot hold more records");

    // The record and a new end marker first, the header's count last: until the count is
    // written, the file on disk is the old table with some bytes after it.
    const std::uint64_t at = s.record_offset(s.count());
    record.push_back(static_cast<char>(dbf::kEndMarker));
    std::string overwritten(at < s.file_size ? std::min<std::uint64_t>(record.size(), s.file_size - at) : 0, '\0');
    if (int error = io::read_all(s.fd.get(), overwritten.data(), overwritten.size(), at)) {
        refuse(s.name, "cannot be read", error);
    }
    std::uint8_t head[8];  // header bytes 0 to 7; 1 to 7 (date and count) are written
    std::copy(s.header.begin(), s.header.begin() + 8, head);
    const auto date = todays_update_date();
    std::copy(date.begin(), date.end(), head + 1);
    dbf::put_record_count(head, s.count() + 1);

    int error = io::write_all(s.fd.get(), record.data(), record.size(), at);
    if (error == 0) error = io::sync_data(s.fd.get());
    if (error == 0) {
        error = io::write_all(s.fd.get(), head + 1, 7, 1);
        if (error == 0) error = io::sync_data(s.fd.get());
        if (error != 0) io::write_all(s.fd.get(), s.header.data() + 1, 7, 1);
    }
    if (error != 0) {
        io::write_all(s.fd.get(), overwritten.data(), overwritten.size(), at);
        io::truncate_to(s.fd.get(), s.file_size);
        io::sync_data(s.fd.get());
        refuse(s.name, "could not be written (adding a record; the table is unchanged)", error);
    }

    std::copy(head + 1, head + 8, s.header.begin() + 1);
    s.file_size = std::max<std::uint64_t>(s.file_size, at + record.size());
    s.records.append(record.data(), s.record_length());
    const std::uint32_t r = s.layout.record_count++;
    if (s.indexed) {
        s.keys.push_back(index_key(s, r));
    }
    s.position = insert_in_order(s, r);
    s.bof = false;
}

void DbfTable::replace(const FieldValue& value) {
    State& s = open_state();
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    std::string record(s.record(r), s.record_length());
    put_value(s, record.data(), value);
    const std::size_t offset = 1 + s.layout.offsets[static_cast<std::size_t>(value.field)];
    const auto width = static_cast<std::size_t>(s.layout.fields[static_cast<std::size_t>(value.field)].width);
    write_in_place(s, s.record_offset(r) + offset, record.data() + offset, width, "changing a field");
    if (!s.indexed) return;
    const std::uint32_t key = index_key(s, r);
    if (key == s.keys[r]) return;
    s.order.erase(s.order.begin() + static_cast<std::ptrdiff_t>(s.position));
    s.keys[r] = key;
    s.position = insert_in_order(s, r);
}

void DbfTable::mark_deleted() {
    State& s = open_state();
    if (s.at_end()) return;
    const std::uint32_t r = s.order[s.position];
    const char flag = dbf::kDeletedFlag;
    write_in_place(s, s.record_offset(r), &flag, 1, "marking a record deleted");
}

void DbfTable::pack() {
    State& s = open_state();
    std::uint32_t live = 0;
    for (std::uint32_t r = 0; r < s.count(); ++r) live += s.record(r)[0] != dbf::kDeletedFlag;
    ByteBuffer records;
    records.allocate(std::size_t{live} * s.record_length());
    RecordNumbers keys;
    if (s.indexed) keys.reserve(live);
    std::size_t filled = 0;
    for (std::uint32_t r = 0; r < s.count(); ++r) {
        if (s.record(r)[0] == dbf::kDeletedFlag) continue;
        std::memcpy(records.data() + filled, s.record(r), s.record_length());
        filled += s.record_length();
        if (s.indexed) keys.push_back(s.keys[r]);
    }
    std::vector<std::uint8_t> header = s.header;
    const Today now = today();
    dbf::put_update_date(header.data(), now.year, now.month, now.day);
    dbf::put_record_count(header.data(), live);

    // The packed table goes to a new file beside the old one and is flushed before it is
    // renamed over the old one: the name always stands for a whole table, old or new. The
    // new file is locked before the rename, so the name is never without our lock.
    struct stat old_file {};
    if (::fstat(s.fd.get(), &old_file) != 0) refuse(s.name, "cannot be examined", errno);
    std::filesystem::path temporary;
    int error = 0;
    io::Descriptor fd = create_beside(s.write_path, 0600, temporary, error);
    if (!fd.valid()) {
        refuse(s.name, "could not be packed: no new file can be made in " + directory_of(s.write_path).string(), error);
    }
    const auto write_new_file = [&]() -> int {
        if (::fchmod(fd.get(), old_file.st_mode & 07777) != 0) return errno;
        // The owner is kept where the system lets us (as root); otherwise the file is ours.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old_file.st_uid, old_file.st_gid);
        int e = 0;
        if (io::lock_exclusively(fd.get(), e) != io::LockResult::taken) return e ? e : EAGAIN;
        const char end_marker = static_cast<char>(dbf::kEndMarker);
        if ((e = io::write_all(fd.get(), header.data(), header.size(), 0))) return e;
        if ((e = io::write_all(fd.get(), records.data(), records.size(), header.size()))) return e;
        if ((e = io::write_all(fd.get(), &end_marker, 1, header.size() + records.size()))) return e;
        if ((e = io::sync_all(fd.get()))) return e;
        return ::rename(temporary.c_str(), s.write_path.c_str()) == 0 ? 0 : errno;
    };
    if (const int e = write_new_file()) {
        ::unlink(temporary.c_str());
        refuse(s.name, "could not be packed (the table is unchanged)", e);
    }
    io::sync_directory(directory_of(s.write_path));

    s.fd = std::move(fd);  // closing the old file's descriptor drops its locks
    s.header = std::move(header);
    s.records = std::move(records);
    s.layout.record_count = live;
    s.file_size = s.header.size() + s.records.size() + 1;
    s.keys = std::move(keys);
    if (s.indexed) {
        sorted_order(s, key_counts(s), false);  // a packed table has no deleted records
    } else {
        natural_order(s);
    }
    go_top();
}

}  // namespace kalendici::platform
