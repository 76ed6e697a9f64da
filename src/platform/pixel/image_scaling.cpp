/*
 * Cuts rectangles out of RGBA pictures and resamples pictures by area averaging in whole numbers.
 * Both public functions check their sizes first, take a zeroed result from blank_image and find
 * pixels through offset_of. Scaling asks overlap for the covered length along each axis and
 * multiplies the two into a pixel's weight. Nothing is kept between calls.
 */
#include "platform/pixel/image_scaling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace kalendici::platform {

namespace {

constexpr int kChannels = 4;

// Byte offset of a pixel's red value, widened before multiplying so that a large picture does not
// overflow int. The coordinates are not checked here.
std::size_t offset_of(const RgbaImage& image, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
           kChannels;
}

RgbaImage blank_image(int width, int height) {
    return {width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels)};
}

// How much of old pixel `old` a new pixel `fresh` covers, along one axis of `old_size` pixels
// made `new_size`: in units of 1/new_size of an old pixel, so that the new pixel spans
// old_size units in all.
std::int64_t overlap(int fresh, int old, int old_size, int new_size) {
    // Three pixels made two: new pixel 0 spans units 0 to 3, old pixel 1 spans 2 to 4, so they
    // share 1 unit; old pixel 0 gives the other 2.
    const std::int64_t fresh_start = std::int64_t{fresh} * old_size;
    const std::int64_t old_start = std::int64_t{old} * new_size;
    return std::max<std::int64_t>(
        0, std::min(fresh_start + old_size, old_start + new_size) - std::max(fresh_start, old_start));
}

}  // namespace

RgbaImage cropped_image(const RgbaImage& image, int x, int y, int width, int height) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > image.width || y + height > image.height)
        throw std::out_of_range("the rectangle lies outside the image");
    RgbaImage part = blank_image(width, height);
    for (int row = 0; row < height; ++row) {
        const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(offset_of(image, x, y + row));
        std::copy(from, from + width * kChannels,
                  part.pixels.begin() + static_cast<std::ptrdiff_t>(offset_of(part, 0, row)));
    }
    return part;
}

RgbaImage scaled_image(const RgbaImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0)
        throw std::invalid_argument("an image of no pixels cannot be scaled");
    RgbaImage scaled = blank_image(width, height);
    // Every new pixel covers old_width x old_height units of area.
    const std::int64_t whole = std::int64_t{image.width} * image.height;
    for (int y = 0; y < height; ++y) {
        // The old rows and columns a new pixel reaches into.
        const int first_row = static_cast<int>(std::int64_t{y} * image.height / height);
        // The end is exclusive, hence the minus one: for 4 rows made 2, new row 0 ends at (4 - 1)
        // / 2 = 1 and leaves out row 2, which it only touches.
        const int last_row = static_cast<int>(
            std::min<std::int64_t>(image.height - 1, (std::int64_t{y + 1} * image.height - 1) / height));
        for (int x = 0; x < width; ++x) {
            const int first_column = static_cast<int>(std::int64_t{x} * image.width / width);
            const int last_column = static_cast<int>(
                std::min<std::int64_t>(image.width - 1, (std::int64_t{x + 1} * image.width - 1) / width));
            std::array<std::int64_t, kChannels> sums{};
            for (int row = first_row; row <= last_row; ++row) {
                const std::int64_t tall = overlap(y, row, image.height, height);
                for (int column = first_column; column <= last_column; ++column) {
                    // Over one new pixel these weights add up to `whole`, which is why dividing by
                    // it gives an average that fits a byte.
                    const std::int64_t weight = tall * overlap(x, column, image.width, width);
                    const std::size_t at = offset_of(image, column, row);
                    for (std::size_t channel = 0; channel < kChannels; ++channel)
                        sums[channel] += weight * image.pixels[at + channel];
                }
            }
            const std::size_t to = offset_of(scaled, x, y);
            // Adding half the divisor rounds to nearest: weights 2 and 1 on values 10 and 41 sum
            // to 61, and (61 + 1) / 3 is 20.
            for (std::size_t channel = 0; channel < kChannels; ++channel)
                scaled.pixels[to + channel] = static_cast<std::uint8_t>((sums[channel] + whole / 2) / whole);
        }
    }
    return scaled;
}

}  // namespace kalendici::platform
