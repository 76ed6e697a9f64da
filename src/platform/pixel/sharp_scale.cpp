#include "platform/pixel/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace kalendici::platform {

namespace {

constexpr std::size_t kBytesPerPixel = 4;
constexpr std::size_t kColourChannels = 3;
constexpr std::uint8_t kOpaque = 0xFF;
// Weights are fixed-point numbers of this many fraction bits, each pixel's adding up to one
// exactly; the first pass keeps this many fraction bits of its sums for the second.
constexpr int kWeightBits = 14;
constexpr int kKeptBits = 8;

using AxisTaps = SharpScaler::AxisTaps;

// The source is first repeated `whole` times, then filtered down: each target pixel's centre,
// mapped into the enlarged source, weighs the enlarged pixels around it by a triangle as wide as
// one target pixel on either side (at least one enlarged pixel), and the enlarged pixels'
// weights are summed by the source pixel each repeats.
AxisTaps axis_taps(int source_size, int target_size) {
    const int whole = std::max(1, (target_size + source_size - 1) / source_size);
    const int enlarged = source_size * whole;
    const double reduction = static_cast<double>(enlarged) / target_size;
    const double spread = std::max(reduction, 1.0);
    std::vector<std::vector<double>> shares(static_cast<std::size_t>(target_size));
    AxisTaps taps;
    taps.first.resize(static_cast<std::size_t>(target_size));
    for (int target = 0; target < target_size; ++target) {
        const double centre = (target + 0.5) * reduction;
        const int begin = std::max(static_cast<int>(centre - spread + 0.5), 0);
        const int end = std::min(static_cast<int>(centre + spread + 0.5), enlarged);
        const int first = std::min(begin / whole, source_size - 1);
        std::vector<double>& own = shares[static_cast<std::size_t>(target)];
        for (int pixel = begin; pixel < end; ++pixel) {
            const auto source = static_cast<std::size_t>(pixel / whole - first);
            if (own.size() <= source) own.resize(source + 1, 0.0);
            own[source] += std::max(0.0, 1.0 - std::abs((pixel + 0.5 - centre) / spread));
        }
        taps.first[static_cast<std::size_t>(target)] = first;
        taps.span = std::max(taps.span, static_cast<int>(own.size()));
    }
    // A span that would run past the source's end starts earlier, with more zero weights.
    const auto span = static_cast<std::size_t>(taps.span);
    taps.weights.assign(span * static_cast<std::size_t>(target_size), 0);
    for (std::size_t target = 0; target < shares.size(); ++target) {
        std::vector<double>& own = shares[target];
        const int room = source_size - taps.first[target];
        const auto moved = static_cast<std::size_t>(std::max(0, taps.span - room));
        taps.first[target] -= static_cast<int>(moved);
        own.insert(own.begin(), moved, 0.0);
        // Rounded so that the weights add up to one exactly: a flat colour stays that colour.
        double total = 0;
        for (const double share : own) total += share;
        double before = 0;
        std::uint32_t given = 0;
        for (std::size_t index = 0; index < own.size(); ++index) {
            before += own[index];
            const auto upto = static_cast<std::uint32_t>(std::lround(before / total * (1 << kWeightBits)));
            taps.weights[target * span + index] = upto - given;
            given = upto;
        }
    }
    return taps;
}

// The source rows whose bytes differ between the two pictures; all of them when their sizes do.
std::vector<bool> changed_source_rows(const RgbaImage& before, const RgbaImage& now) {
    const auto rows = static_cast<std::size_t>(now.height);
    if (before.width != now.width || before.height != now.height) return std::vector<bool>(rows, true);
    const std::size_t row_bytes = static_cast<std::size_t>(now.width) * kBytesPerPixel;
    std::vector<bool> changed(rows);
    for (std::size_t y = 0; y < rows; ++y)
        changed[y] = !std::equal(now.pixels.begin() + static_cast<std::ptrdiff_t>(y * row_bytes),
                                 now.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row_bytes),
                                 before.pixels.begin() + static_cast<std::ptrdiff_t>(y * row_bytes));
    return changed;
}

// One source row filtered across into `out`, three values a target pixel.
void widen_row(const std::uint8_t* source_row, const AxisTaps& across, std::uint16_t* out) {
    constexpr int kShift = kWeightBits - kKeptBits;
    const auto span = static_cast<std::size_t>(across.span);
    for (std::size_t x = 0; x < across.first.size(); ++x) {
        const std::uint8_t* from = source_row + static_cast<std::size_t>(across.first[x]) * kBytesPerPixel;
        const std::uint32_t* weights = across.weights.data() + x * span;
        std::uint32_t sums[kColourChannels] = {1u << (kShift - 1), 1u << (kShift - 1), 1u << (kShift - 1)};
        for (std::size_t tap = 0; tap < span; ++tap)
            for (std::size_t channel = 0; channel < kColourChannels; ++channel)
                sums[channel] += from[tap * kBytesPerPixel + channel] * weights[tap];
        for (std::size_t channel = 0; channel < kColourChannels; ++channel)
            *out++ = static_cast<std::uint16_t>(sums[channel] >> kShift);
    }
}

}  // namespace

RgbaImage sharp_scale(const RgbaImage& image, int width, int height) {
    SharpScaler scaler;
    scaler.scale(image, width, height);
    return std::move(scaler).scaled();
}

const RgbaImage& SharpScaler::scale(const RgbaImage& image, int width, int height) {
    const bool new_size = scaled_.width != width || scaled_.height != height || source_.width != image.width ||
                          source_.height != image.height;
    if (new_size) {
        across_ = axis_taps(image.width, width);
        down_ = axis_taps(image.height, height);
        source_ = {};
        scaled_ = {width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                             kBytesPerPixel)};
    }
    const std::vector<bool> changed = changed_source_rows(source_, image);
    changed_ = {height, 0};
    if (width % image.width == 0 && height == width / image.width * image.height)
        repeat_rows(image, changed);
    else
        filter_rows(image, changed);
    if (changed_.end == 0) changed_ = {};
    source_ = image;
    return scaled_;
}

void SharpScaler::repeat_rows(const RgbaImage& image, const std::vector<bool>& changed) {
    // At a whole scale each pixel is only repeated: no filter is needed to say so.
    const auto times = static_cast<std::size_t>(scaled_.width / image.width);
    const std::size_t source_row_bytes = static_cast<std::size_t>(image.width) * kBytesPerPixel;
    const std::size_t row_bytes = source_row_bytes * times;
    for (std::size_t y = 0; y < changed.size(); ++y) {
        if (!changed[y]) continue;
        const std::uint8_t* pixel = image.pixels.data() + y * source_row_bytes;
        std::uint8_t* const row = scaled_.pixels.data() + y * times * row_bytes;
        std::uint8_t* out = row;
        for (; pixel < image.pixels.data() + (y + 1) * source_row_bytes; pixel += kBytesPerPixel)
            for (std::size_t copy = 0; copy < times; ++copy) {
                std::copy(pixel, pixel + kColourChannels, out);
                out[kColourChannels] = kOpaque;
                out += kBytesPerPixel;
            }
        for (std::size_t copy = 1; copy < times; ++copy) out = std::copy(row, row + row_bytes, out);
        changed_.first = std::min(changed_.first, static_cast<int>(y * times));
        changed_.end = static_cast<int>((y + 1) * times);
    }
}

void SharpScaler::filter_rows(const RgbaImage& image, const std::vector<bool>& changed) {
    // Across first, the source's rows that changed, which are fewer than the target's.
    const std::size_t row_values = static_cast<std::size_t>(scaled_.width) * kColourChannels;
    widened_.resize(static_cast<std::size_t>(image.height) * row_values);
    const std::size_t source_row_bytes = static_cast<std::size_t>(image.width) * kBytesPerPixel;
    for (std::size_t y = 0; y < changed.size(); ++y)
        if (changed[y])
            widen_row(image.pixels.data() + y * source_row_bytes, across_, widened_.data() + y * row_values);

    // Then down, each target row whose source rows changed, a whole row at a time.
    constexpr int kShift = kWeightBits + kKeptBits;
    const auto span = static_cast<std::size_t>(down_.span);
    const auto target_pixels = static_cast<std::size_t>(scaled_.width);
    std::vector<std::uint32_t> sums(row_values);
    for (std::size_t y = 0; y < static_cast<std::size_t>(scaled_.height); ++y) {
        const auto first = static_cast<std::size_t>(down_.first[y]);
        const std::uint32_t* weights = down_.weights.data() + y * span;
        bool reached = false;
        for (std::size_t tap = 0; tap < span; ++tap) reached = reached || (weights[tap] != 0 && changed[first + tap]);
        if (!reached) continue;
        changed_.first = std::min(changed_.first, static_cast<int>(y));
        changed_.end = static_cast<int>(y) + 1;
        std::fill(sums.begin(), sums.end(), 1u << (kShift - 1));
        for (std::size_t tap = 0; tap < span; ++tap) {
            const std::uint32_t weight = weights[tap];
            if (weight == 0) continue;
            const std::uint16_t* from = widened_.data() + (first + tap) * row_values;
            for (std::size_t value = 0; value < row_values; ++value) sums[value] += from[value] * weight;
        }
        std::uint8_t* out = scaled_.pixels.data() + y * target_pixels * kBytesPerPixel;
        for (std::size_t x = 0; x < target_pixels; ++x) {
            for (std::size_t channel = 0; channel < kColourChannels; ++channel)
                *out++ = static_cast<std::uint8_t>(sums[x * kColourChannels + channel] >> kShift);
            *out++ = kOpaque;
        }
    }
}

}  // namespace kalendici::platform
