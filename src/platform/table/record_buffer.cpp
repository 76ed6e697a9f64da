#include "platform/table/record_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/base/messages.h"
#include "platform/table/large_arrays.h"
#include "platform/table/table_file_io.h"

namespace kalendici::platform {

void RecordBuffer::allocate(std::size_t size) {
    mapping_.reset();
    heap_ = std::make_unique_for_overwrite<char[]>(size);
    data_ = heap_.get();
    size_ = capacity_ = size;
    advise_huge_pages(data_, size);
}

bool RecordBuffer::map_file(int fd, std::uint64_t offset, std::size_t size) {
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t start = offset / page * page;
    const std::size_t length = size + static_cast<std::size_t>(offset - start);
    // Populated read-only, so that the pages are shared rather than copied; the first change
    // makes the mapping writable, and copies only the pages it touches. A table that is
    // only read never pays for that.
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(start));
    if (base == MAP_FAILED) return false;
    bus_error_guard::WatchedMapping* const watched = bus_error_guard::watch(base, length);
    if (watched == nullptr) {
        ::munmap(base, length);
        return false;
    }
    heap_.reset();
    mapping_ = Mapping(base, length, watched);
    data_ = static_cast<char*>(base) + (offset - start);
    size_ = capacity_ = size;
    return true;
}

int RecordBuffer::load(int fd, std::uint64_t offset, std::size_t size, std::size_t map_from) {
    if (size >= map_from && map_file(fd, offset, size)) return 0;
    allocate(size);
    return table_file_io::read_all(fd, data_, size, offset);
}

void RecordBuffer::append(const char* bytes, std::size_t count) {
    if (size_ + count > capacity_ && mapping_.mapped()) {
        const auto before = static_cast<std::size_t>(data_ - mapping_.base());
        if (mapping_.grow(before + size_ + count)) {
            data_ = mapping_.base() + before;
            capacity_ = size_ + count;
        }
    }
    if (size_ + count > capacity_) {
        const std::size_t capacity = std::max({size_ + count, capacity_ * 2, std::size_t{4096}});
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(grown.get(), data_, size_);
        heap_ = std::move(grown);
        mapping_.reset();
        data_ = heap_.get();
        capacity_ = capacity;
    }
    std::memcpy(data() + size_, bytes, count);
    size_ += count;
}

char* RecordBuffer::data() {
    mapping_.make_writable();
    return data_;
}

RecordBuffer::Mapping& RecordBuffer::Mapping::operator=(Mapping&& other) noexcept {
    reset();
    std::swap(base_, other.base_);
    std::swap(length_, other.length_);
    std::swap(writable_, other.writable_);
    std::swap(watched_, other.watched_);
    return *this;
}

void RecordBuffer::Mapping::reset() {
    if (watched_ != nullptr) bus_error_guard::unwatch(*watched_);
    if (base_ != nullptr) ::munmap(base_, length_);
    base_ = nullptr;
    length_ = 0;
    writable_ = false;
    watched_ = nullptr;
}

bool RecordBuffer::Mapping::grow(std::size_t length) {
    void* grown = ::mremap(base_, length_, length, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) return false;
    base_ = grown;
    length_ = length;
    if (watched_ != nullptr) bus_error_guard::move(*watched_, base_, length_);
    return true;
}

void RecordBuffer::Mapping::make_writable() {
    if (base_ == nullptr || writable_) return;
    if (::mprotect(base_, length_, PROT_READ | PROT_WRITE) != 0)
        throw std::system_error(errno, std::generic_category(), message(Message::table_memory_locked));
    writable_ = true;
}

}  // namespace kalendici::platform
