// The sharp scale against an independent one: ImageMagick's convert, which repeats each pixel
// by the whole number above the scale ("-filter point -resize") and then reduces with its
// triangle filter ("-filter triangle -resize"), on a picture of single-pixel detail in many
// colours. Each channel of each pixel may differ by the rounding of the two programs' arithmetic.
#include "platform/pixel/sharp_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/pixel/png_writer.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/png_file.h"

namespace kalendici::platform {
namespace {

// The largest difference allowed in a channel: both programs round once at the end, and
// ImageMagick keeps 16 bits between its two passes where this code keeps 8 fraction bits.
constexpr int kLargestDifference = 1;

// Cells of 9x16 pixels like the screen's, each in two colours of its own, its pixels lit in a
// pattern of its own down to single pixels and lines one pixel wide.
RgbaImage detailed_picture() {
    RgbaImage image{kImageWidth, kImageHeight, {}};
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    std::vector<Rgb8> colours;
    for (int cell = 0; cell < kRows * kColumns * 2; ++cell)
        colours.push_back({static_cast<std::uint8_t>(next() & 0xFF), static_cast<std::uint8_t>(next() & 0xFF),
                           static_cast<std::uint8_t>(next() & 0xFF)});
    std::vector<unsigned> patterns;
    for (int cell = 0; cell < kRows * kColumns; ++cell) patterns.push_back(next());
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x) {
            const int cell = (y / kGlyphHeight) * kColumns + x / kCellWidth;
            const unsigned pattern = patterns[static_cast<std::size_t>(cell)];
            const bool lit = ((pattern >> ((x % kCellWidth + y % kGlyphHeight) % 15)) & 1) != 0 || x % kCellWidth == 4;
            const Rgb8 colour = colours[static_cast<std::size_t>(cell * 2 + (lit ? 1 : 0))];
            image.pixels.insert(image.pixels.end(), {colour.red, colour.green, colour.blue, 0xFF});
        }
    return image;
}

struct Difference {
    int largest = 0;
    int pixels = 0;  // pixels with any channel apart by more than allowed
};

Difference difference(const RgbaImage& ours, const RgbaImage& theirs) {
    Difference found;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const Rgb8 a = ours.rgb(x, y);
            const Rgb8 b = theirs.rgb(x, y);
            const int apart =
                std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
            found.largest = std::max(found.largest, apart);
            if (apart > kLargestDifference) ++found.pixels;
        }
    return found;
}

TEST(SharpScale, AgreesWithImageMagickAtEveryScale) {
    if (testing::run_command("command -v convert").status != 0)
        GTEST_FAIL() << "convert is missing: apt-get install imagemagick";
    const testing::InScratchDirectory directory;
    const RgbaImage picture = detailed_picture();
    write_png("picture.png", picture);
    struct Size {
        int width, height;
    };
    // Full screens of 1366x768 and 1920x1080, a maximised window, odd windows, windows smaller
    // than the picture down to the smallest one, and the whole scales.
    for (const Size size : {Size{1366, 759}, Size{1920, 1067}, Size{1024, 569}, Size{900, 500}, Size{1476, 820},
                            Size{500, 278}, Size{360, 200}, Size{720, 400}, Size{1440, 800}, Size{2160, 1200}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const int whole = (size.width + kImageWidth - 1) / kImageWidth;
        const std::string enlarged = std::to_string(whole * kImageWidth) + "x" + std::to_string(whole * kImageHeight);
        const std::string target = std::to_string(size.width) + "x" + std::to_string(size.height);
        const testing::CommandResult converted =
            testing::run_command("convert picture.png -filter point -resize '" + enlarged +
                                 "!' -filter triangle -resize '" + target + "!' PNG24:reference.png");
        ASSERT_EQ(converted.status, 0) << converted.output;
        const RgbaImage reference = testing::read_png("reference.png");
        ASSERT_EQ(reference.width, size.width);
        ASSERT_EQ(reference.height, size.height);

        const RgbaImage scaled = sharp_scale(picture, size.width, size.height);
        ASSERT_EQ(scaled.width, size.width);
        ASSERT_EQ(scaled.height, size.height);
        const Difference found = difference(scaled, reference);
        EXPECT_EQ(found.pixels, 0) << "the largest difference in a channel is " << found.largest;
    }
}

TEST(SharpScale, AtAWholeScaleRepeatsEachPixelExactly) {
    const RgbaImage picture = detailed_picture();
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        const RgbaImage scaled = sharp_scale(picture, kImageWidth * scale, kImageHeight * scale);
        int differing = 0;
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
                differing += !(scaled.rgb(x, y) == picture.rgb(x / scale, y / scale));
        EXPECT_EQ(differing, 0);
    }
}

TEST(SharpScaler, WorksOutOnlyTheRowsThatChangedAndGetsWhatAFreshScaleGets) {
    const RgbaImage picture = detailed_picture();
    // A text row of cells changed, as a key changes the screen.
    RgbaImage changed = picture;
    const auto row_bytes = static_cast<std::size_t>(kImageWidth) * 4;
    for (std::size_t at = 7 * kGlyphHeight * row_bytes; at < 8 * kGlyphHeight * row_bytes; at += 4)
        changed.pixels[at] ^= 0x5A;
    struct Case {
        int width, height;
        int first, end;  // the rows of the result that the change reaches
    };
    // The rows of source row 112 to 127 and, where the filter reaches across, one more each way.
    for (const Case c : {Case{1366, 759, 212, 243}, Case{1440, 800, 224, 256}, Case{500, 278, 77, 90}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SharpScaler scaler;
        scaler.scale(picture, c.width, c.height);
        EXPECT_EQ(scaler.changed_rows().first, 0);
        EXPECT_EQ(scaler.changed_rows().end, c.height);
        scaler.scale(changed, c.width, c.height);
        EXPECT_EQ(scaler.scaled().pixels, sharp_scale(changed, c.width, c.height).pixels);
        EXPECT_EQ(scaler.changed_rows().first, c.first);
        EXPECT_EQ(scaler.changed_rows().end, c.end);
        scaler.scale(changed, c.width, c.height);
        EXPECT_EQ(scaler.changed_rows().first, scaler.changed_rows().end) << "nothing changed";
    }
}

TEST(SharpScale, KeepsAFlatColourAndIsOpaque) {
    RgbaImage flat{kImageWidth, kImageHeight, {}};
    for (int pixel = 0; pixel < kImageWidth * kImageHeight; ++pixel)
        flat.pixels.insert(flat.pixels.end(), {23, 201, 77, 0x80});
    const RgbaImage scaled = sharp_scale(flat, 1366, 759);
    for (std::size_t at = 0; at < scaled.pixels.size(); at += 4) {
        ASSERT_EQ(scaled.pixels[at], 23);
        ASSERT_EQ(scaled.pixels[at + 1], 201);
        ASSERT_EQ(scaled.pixels[at + 2], 77);
        ASSERT_EQ(scaled.pixels[at + 3], 0xFF);
    }
}

}  // namespace
}  // namespace kalendici::platform
