/*
 * Writes pictures with write_png and reads them back with read_png, or makes the write fail and
 * looks at what is left. Each case works in a scratch directory, whose listing shows whether a
 * temporary or partial file stayed behind. A failure must come as a PngWriteError that names the
 * target.
 */
#include "platform/pixel/png_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <system_error>

#include "support/current_directory.h"
#include "support/png_file.h"

namespace kalendici::platform {
namespace {

using testing::directory_entries;
using testing::read_png;

// Every channel of every pixel differs from its neighbours', so a swapped channel, a lost
// alpha or a shifted row shows.
RgbaImage varied_image(int width, int height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
    // The cast wraps the sum modulo 256. Pixel 0 gets 0, 7, 14, 21 and pixel 1 gets 41, 48, 55,
    // 62, so alpha varies as well and a writer that forces it opaque is caught.
    for (std::size_t index = 0; index < image.pixels.size(); ++index)
        image.pixels[index] = static_cast<std::uint8_t>(index * 7 + index / 4 * 13);
    return image;
}

TEST(PngWriter, WritesPixelsThatReadBackUnchanged) {
    const testing::InScratchDirectory scratch;
    const RgbaImage image = varied_image(kImageWidth, kImageHeight);

    write_png(scratch.path() / "screen.png", image);

    const RgbaImage read = read_png(scratch.path() / "screen.png");
    EXPECT_EQ(read.width, image.width);
    EXPECT_EQ(read.height, image.height);
    EXPECT_TRUE(read.pixels == image.pixels);
}

TEST(PngWriter, ReplacesTheOldPictureAndLeavesNoTemporaryFile) {
    const testing::InScratchDirectory scratch;
    write_png(scratch.path() / "screen.png", varied_image(3, 2));
    // A size different from the first picture's, so keeping the old header or old rows would show.
    const RgbaImage second = varied_image(5, 4);

    write_png(scratch.path() / "screen.png", second);

    EXPECT_TRUE(read_png(scratch.path() / "screen.png").pixels == second.pixels);
    EXPECT_EQ(directory_entries(scratch.path()), std::vector<std::string>{"screen.png"});
}

// A snapshot file that is a link (to where the pictures are kept) stays a link.
TEST(PngWriter, WritesWhereALinkPoints) {
    const testing::InScratchDirectory scratch;
    std::filesystem::create_directory(scratch.path() / "pictures");
    std::error_code error;
    // The link's relative target is resolved from the directory that holds the link. last.png does
    // not exist yet, so the write must create it through the link.
    std::filesystem::create_symlink("pictures/last.png", scratch.path() / "screen.png", error);
    // Windows makes links only for a user with the privilege, and its C++ library none.
    if (error) GTEST_SKIP() << "no symbolic link made here: " << error.message();
    const RgbaImage image = varied_image(3, 2);

    write_png(scratch.path() / "screen.png", image);

    // is_symlink looks at the link itself, so renaming a finished file over the link would fail
    // here even though the pixels were right.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.path() / "screen.png"));
    EXPECT_TRUE(read_png(scratch.path() / "pictures" / "last.png").pixels == image.pixels);
}

struct FailureCase {
    const char* name;
    // A function, since the path depends on a scratch directory that is made only inside the loop;
    // it may also create what stands in the way.
    std::function<std::filesystem::path(const testing::InScratchDirectory&)> target;
    RgbaImage image;
};

TEST(PngWriter, ReportsAFailedWriteNamingTheFileAndLeavesNothingBehind) {
    const FailureCase failures[] = {
        {"missing directory", [](const auto& scratch) { return scratch.path() / "absent" / "screen.png"; },
         varied_image(2, 2)},
        {"a directory in the way",
         [](const auto& scratch) {
             std::filesystem::create_directory(scratch.path() / "screen.png");
             // The entry inside makes the directory non-empty, and std::filesystem::remove refuses
             // to delete such a directory.
             std::filesystem::create_directory(scratch.path() / "screen.png" / "keep");
             return scratch.path() / "screen.png";
         },
         varied_image(2, 2)},
        {"pixels short of the size", [](const auto& scratch) { return scratch.path() / "screen.png"; },
         RgbaImage{4, 4, std::vector<std::uint8_t>(10)}},
        {"empty image", [](const auto& scratch) { return scratch.path() / "screen.png"; }, RgbaImage{}},
    };
    for (const FailureCase& failure : failures) {
        SCOPED_TRACE(failure.name);
        const testing::InScratchDirectory scratch;
        const std::filesystem::path target = failure.target(scratch);
        // Listed after target has run, so that the obstacles it creates count as already there.
        const auto before = directory_entries(scratch.path());
        try {
            write_png(target, failure.image);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "written without error";
        } catch (const PngWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(directory_entries(scratch.path()), before);
    }
}

}  // namespace
}  // namespace kalendici::platform
