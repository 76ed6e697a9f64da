// Memory for the table engine's large arrays. The records of 1,000,000 people are 45 MB and
// their order 4 MB: touching such areas 4 KB page by page costs more than filling them, so they
// are asked for in huge pages; and an array that is written whole is not cleared first.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace kalendici::platform {

// Asks for huge pages over the whole 2 MB pages that lie inside the area, when it is large.
void advise_huge_pages(void* data, std::size_t size);

// A vector allocator whose new elements are left uninitialised (the engine writes every
// element it reads), and whose large arrays are aligned to huge pages and advised as such.
template <class T>
class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        const std::size_t size = count * sizeof(T);
        if (size < kLarge) return static_cast<T*>(::operator new(size));
        // Rounded up to whole huge pages, so that the last part of the array is in one too.
        const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
        void* data = ::operator new (rounded, std::align_val_t{kAlignment});
        advise_huge_pages(data, rounded);
        return static_cast<T*>(data);
    }
    void deallocate(T* data, std::size_t count) noexcept {
        if (count * sizeof(T) < kLarge)
            ::operator delete(data);
        else
            ::operator delete (data, std::align_val_t{kAlignment});
    }

    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }

    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t kAlignment = std::size_t{2} << 20;
    static constexpr std::size_t kLarge = kAlignment;
};

}  // namespace kalendici::platform
