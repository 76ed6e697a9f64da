// A 64-bit digest of a run of bytes fed in pieces of any size: the same bytes give the same
// digest however they are cut. It tells a table's bytes from changed ones, not from bytes made
// to collide with them. Four lanes of eight bytes each are mixed side by side, so that a
// mapped table of 45 MB is read at the speed of the memory rather than of one multiply chain.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kalendici::platform::table_engine {

class ContentDigest {
public:
    void add(const void* data, std::size_t size);
    std::uint64_t value() const;

private:
    static constexpr std::size_t kStripe = 32;
    void mix_stripe(const unsigned char* stripe);

    std::array<std::uint64_t, 4> lanes_ = {0x9E3779B185EBCA87, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9,
                                           0x85EBCA77C2B2AE63};
    std::array<unsigned char, kStripe> pending_{};
    std::size_t pending_size_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace kalendici::platform::table_engine
