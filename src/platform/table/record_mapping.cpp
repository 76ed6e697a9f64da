// POSIX: a large table is mapped privately from its file, and watched for a file cut short
// under it (bus_error_guard.h).
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/base/messages.h"
#include "platform/table/record_buffer.h"

namespace kalendici::platform {

bool RecordBuffer::map_file(int fd, std::uint64_t offset, std::size_t size, Pages pages) {
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t start = offset / page * page;
    const std::size_t length = size + static_cast<std::size_t>(offset - start);
    // Read-only, so that the pages are shared rather than copied; the first change makes the
    // mapping writable, and copies only the pages it touches. A table that is only read never
    // pays for that.
    const int populate = pages == Pages::all_at_once ? MAP_POPULATE : 0;
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | populate, fd, static_cast<off_t>(start));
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
