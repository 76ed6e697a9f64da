/*
 * Checks scaling and cropping on small grey pictures whose results can be worked out by hand.
 * Levels become an RgbaImage through greys, pass through the function under test, and come back as
 * plain levels through levels_of, which also checks that the result is still grey and opaque.
 * Sizes and rectangles that cannot be met must throw.
 */
#include "platform/pixel/image_scaling.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kalendici::platform {
namespace {

// An opaque image of grey levels, row after row.
RgbaImage greys(int width, int height, const std::vector<std::uint8_t>& levels) {
    RgbaImage image{width, height, {}};
    for (const std::uint8_t level : levels) image.pixels.insert(image.pixels.end(), {level, level, level, 255});
    return image;
}

std::vector<int> levels_of(const RgbaImage& image) {
    std::vector<int> levels;
    for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns one.
        EXPECT_EQ(image.pixels[at], image.pixels[at + 1]);
        EXPECT_EQ(image.pixels[at], image.pixels[at + 2]);
        EXPECT_EQ(image.pixels[at + 3], 255);
        levels.push_back(image.pixels[at]);
    }
    return levels;
}

TEST(ImageScaling, EachNewPixelAveragesWhatItCovers) {
    struct ScaleCase {
        const char* what;
        RgbaImage from;
        int width;
        int height;
        std::vector<int> levels;
    };
    // Levels are weighted by the area covered and rounded to nearest: 200 and 255 average 227.5,
    // which gives 228. In three into two, the first pixel is (0 + 90 / 2) / 1.5 = 30.
    const ScaleCase cases[] = {
        {"the same size", greys(2, 1, {10, 200}), 2, 1, {10, 200}},
        {"halved: two pixels each", greys(4, 1, {0, 100, 200, 255}), 2, 1, {50, 228}},
        {"a square of four into one", greys(2, 2, {0, 100, 200, 100}), 1, 1, {100}},
        // Three into two: each new pixel takes one old pixel whole and half of the middle one.
        {"three into two", greys(3, 1, {0, 90, 180}), 2, 1, {30, 150}},
        {"doubled: each old pixel twice", greys(2, 1, {10, 200}), 4, 1, {10, 10, 200, 200}},
        // Two into three: the middle pixel lies half on each.
        {"two into three", greys(2, 1, {0, 90}), 3, 1, {0, 45, 90}},
        {"rows and columns alike", greys(1, 4, {0, 100, 200, 255}), 1, 2, {50, 228}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbaImage scaled = scaled_image(c.from, c.width, c.height);
        EXPECT_EQ(scaled.width, c.width);
        EXPECT_EQ(scaled.height, c.height);
        EXPECT_EQ(levels_of(scaled), c.levels);
    }
}

TEST(ImageScaling, ACropIsThePixelsOfItsRectangle) {
    const RgbaImage image = greys(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(levels_of(cropped_image(image, 1, 1, 2, 2)), (std::vector<int>{5, 6, 8, 9}));
    EXPECT_EQ(levels_of(cropped_image(image, 0, 0, 3, 3)), levels_of(image));
    // Starting at 2 and spanning 2 would reach 4 in a picture of 3, so the crop must throw rather
    // than shorten the rectangle.
    EXPECT_THROW(cropped_image(image, 2, 0, 2, 1), std::out_of_range);
    EXPECT_THROW(scaled_image(image, 0, 1), std::invalid_argument);
}

}  // namespace
}  // namespace kalendici::platform
