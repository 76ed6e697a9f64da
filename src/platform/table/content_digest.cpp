/*
 * Consumes input in 32-byte stripes, one eight-byte word to each lane. add() completes a part
 * stripe left from the call before, mixes whole stripes straight from the caller's memory and
 * keeps the remainder; value() folds lanes, length and remainder together without changing them,
 * so more may be added afterwards.
 */
#include "platform/table/content_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kalendici::platform::table_engine {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4F;

// The copy permits any alignment, and the swap gives big-endian machines the same digest.
std::uint64_t word_at(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

std::uint64_t mixed(std::uint64_t lane, std::uint64_t word) { return std::rotl(lane + word * kPrime2, 31) * kPrime1; }

}  // namespace

void ContentDigest::mix_stripe(const unsigned char* stripe) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
        lanes_[lane] = mixed(lanes_[lane], word_at(stripe + 8 * lane));
}

void ContentDigest::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    total_ += size;
    if (pending_size_ > 0) {
        // With 20 bytes pending and 50 added, 12 complete the stripe, 32 are mixed directly and 6
        // are kept.
        const std::size_t taken = std::min(size, kStripe - pending_size_);
        std::memcpy(pending_.data() + pending_size_, bytes, taken);
        pending_size_ += taken;
        bytes += taken;
        size -= taken;
        // Still short of a stripe: the input is used up, and going on would overwrite the pending
        // bytes.
        if (pending_size_ < kStripe) return;
        mix_stripe(pending_.data());
        pending_size_ = 0;
    }
    for (; size >= kStripe; bytes += kStripe, size -= kStripe) mix_stripe(bytes);
    std::memcpy(pending_.data(), bytes, size);
    pending_size_ = size;
}

std::uint64_t ContentDigest::value() const {
    std::uint64_t digest = total_ * kPrime1;
    for (const std::uint64_t lane : lanes_) digest = mixed(digest ^ lane, lane);
    // The bytes of a last part stripe, each in its place, then the whole avalanched.
    for (std::size_t i = 0; i < pending_size_; ++i)
        digest = mixed(digest, std::uint64_t{pending_[i]} << (8 * (i % 8)) | static_cast<std::uint64_t>(i) << 56);
    digest ^= digest >> 33;
    digest *= kPrime2;
    digest ^= digest >> 29;
    return digest;
}

}  // namespace kalendici::platform::table_engine
