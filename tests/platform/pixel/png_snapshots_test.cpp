/*
 * Attaches PNG snapshots to a headless console and checks the file that waiting for a key leaves
 * behind. Each wait_key writes the current screen over the previous picture, so the tests change
 * the screen, wait, then compare the file with a direct rendering. Failures go to a report
 * callback, collected here one line per call, and a lasting failure must be reported only once.
 */
#include "platform/pixel/png_snapshots.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/console/headless_console.h"
#include "platform/pixel/pixel_renderer.h"
#include "support/current_directory.h"
#include "support/png_file.h"

namespace kalendici::platform {
namespace {

using testing::read_png;

std::shared_ptr<const StandardFont> block_font() {
    StandardFont::GlyphsByCode glyphs{};
    // Only the full block has a glyph, so the expected pictures need no system font.
    glyphs[0xDB] =
        GlyphBitmap{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return std::make_shared<const StandardFont>(glyphs);
}

int count_lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(PngSnapshots, EachWaitLeavesTheScreenOfThatMoment) {
    const testing::InScratchDirectory scratch;
    const std::filesystem::path file = scratch.path() / "screen.png";
    HeadlessConsole console;
    std::string errors;
    const auto report = [&errors](std::string_view line) { errors.append(line).append("\n"); };
    const auto font = block_font();
    attach_png_snapshots(console, file.string(), font, report);

    console.screen().put(0, 0, 0xDB, 0x4F);
    console.wait_key(1.0);
    EXPECT_TRUE(read_png(file).pixels == render_screen(console.screen(), *font).pixels);

    console.screen().put(24, 79, 0xDB, 0x2F);
    console.wait_key(1.0);
    const RgbaImage last = read_png(file);
    EXPECT_TRUE(last.pixels == render_screen(console.screen(), *font).pixels);
    // The bottom right pixel of the last cell lies in its ninth column, which is white because
    // 0xDB repeats its eighth column.
    EXPECT_EQ(last.rgb(719, 399), (Rgb8{255, 255, 255}));
    EXPECT_EQ(errors, "");
}

TEST(PngSnapshots, WithoutAFontReportsItOnceAndWritesNothing) {
    const testing::InScratchDirectory scratch;
    HeadlessConsole console;
    std::string errors;
    const auto report = [&errors](std::string_view line) { errors.append(line).append("\n"); };

    // A null font must not throw or stop the waits: it yields one message and no file. The test
    // does not fix whether the message comes on attaching or at the first wait.
    attach_png_snapshots(console, (scratch.path() / "screen.png").string(), nullptr, report);
    console.wait_key(1.0);
    console.wait_key(1.0);

    EXPECT_EQ(count_lines(errors), 1);
    EXPECT_NE(errors.find("nema standardnog fonta 8x16"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "screen.png"));
}

TEST(PngSnapshots, AFailedWriteIsReportedOnceAndLaterWaitsTryAgain) {
    const testing::InScratchDirectory scratch;
    // The directory "later" does not exist yet, so the first two writes fail.
    const std::filesystem::path file = scratch.path() / "later" / "screen.png";
    HeadlessConsole console;
    std::string errors;
    const auto report = [&errors](std::string_view line) { errors.append(line).append("\n"); };
    attach_png_snapshots(console, file.string(), block_font(), report);

    console.wait_key(1.0);
    console.wait_key(1.0);
    EXPECT_EQ(count_lines(errors), 1);
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;

    // Once the directory exists, the next wait must succeed without attaching again. The count
    // staying at 1 shows that the recovery adds no line of its own.
    std::filesystem::create_directory(scratch.path() / "later");
    console.wait_key(1.0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(count_lines(errors), 1);
}

}  // namespace
}  // namespace kalendici::platform
