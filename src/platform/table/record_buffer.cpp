/*
 * Holds a table's records either in a private file mapping or in a heap block, with `data_`
 * pointing into whichever is in use. Loading tries the mapping first and falls back to reading;
 * appending may move a mapped area to the heap.
 */
#include "platform/table/record_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

int RecordBuffer::load(int fd, std::uint64_t offset, std::size_t size, std::size_t map_from, Pages pages) {
    if (size >= map_from && map_file(fd, offset, size, pages)) return 0;
    allocate(size);
    return table_file_io::read_all(fd, data_, size, offset);
}

void RecordBuffer::append(const char* bytes, std::size_t count) {
    if (size_ + count > capacity_ && mapping_.mapped()) {
        // The records may start some way into the mapping; that distance counts towards the new
        // length and finds them again if the mapping moves.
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
        // Released only after the copy, because `data_` may have pointed into it until then.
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

}  // namespace kalendici::platform
