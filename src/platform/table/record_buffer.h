// The record area of a table in memory: grows like a vector, but is not cleared before the file
// is read into it. On POSIX a large table is mapped from the file instead of read: its pages come
// straight from the page cache, copied only where the program changes them, so opening costs no
// clearing and no copy (record_mapping.cpp). Windows reads every table (record_mapping_windows.cpp):
// a file with a mapped view can be neither cut short nor replaced, so other programs could not
// save the table while it is open. A large area that must be allocated is asked for in huge
// pages.
// A table opened only to be read is mapped from its first page on: reading it would fault in and
// clear every page of the buffer before the copy, which at a few dozen kilobytes costs more than
// the mapping. A writer keeps a small table in memory of its own, so that what another program
// does to the file stays out of what it holds until it writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/table/bus_error_guard.h"

namespace kalendici::platform {

class RecordBuffer {
public:
    static constexpr std::size_t kMapFrom = std::size_t{1} << 20;
    static constexpr std::size_t kMapForReadingFrom = 4096;
    // Whether a mapping brings in all its pages at once, or each page as it is first read.
    enum class Pages { all_at_once, as_read };

    void allocate(std::size_t size);
    // The file's `size` bytes from `offset` on: mapped when they are `map_from` or more and the
    // system lets us, otherwise read. Answers 0, or the errno value of the read that failed.
    int load(int fd, std::uint64_t offset, std::size_t size, std::size_t map_from = kMapFrom,
             Pages pages = Pages::all_at_once);
    // Appends bytes that the file already holds right after the area: a mapped area grows
    // over them in place (only the page they land on is copied), a read one like a vector.
    void append(const char* bytes, std::size_t count);
    // Writable access: a mapped area becomes writable (and copied page by page as it changes).
    char* data();
    // Keeps only the first `size` bytes (at most size()): the area of fewer records.
    void keep(std::size_t size) { size_ = std::min(size, size_); }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Whether the file of a mapped area was cut short under it (bus_error_guard.h): what it
    // holds now is zeros.
    bool lost() const { return mapping_.lost(); }

private:
    // Maps the file's bytes from `offset` on privately; false when the system refuses.
    bool map_file(int fd, std::uint64_t offset, std::size_t size, Pages pages);

    class Mapping {
    public:
        Mapping() = default;
        Mapping(void* base, std::size_t length, bus_error_guard::WatchedMapping* watched)
            : base_(base), length_(length), watched_(watched) {}
        Mapping(Mapping&& other) noexcept { *this = std::move(other); }
        Mapping& operator=(Mapping&& other) noexcept;
        ~Mapping() { reset(); }
        void reset();
        void make_writable();
        bool mapped() const { return base_ != nullptr; }
        bool lost() const { return watched_ != nullptr && watched_->lost.load(std::memory_order_relaxed); }
        // Grows the mapping to `length` bytes, moved if it must be; false when the system refuses.
        bool grow(std::size_t length);
        char* base() const { return static_cast<char*>(base_); }

    private:
        void* base_ = nullptr;
        std::size_t length_ = 0;
        bool writable_ = false;
        bus_error_guard::WatchedMapping* watched_ = nullptr;
    };

    std::unique_ptr<char[]> heap_;
    Mapping mapping_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kalendici::platform
