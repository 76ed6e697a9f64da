// The program's icon is the reminder's panel in miniature: its cells are drawn as the
// reminder's screen draws the same parts, with the same glyphs and colours, and it comes at
// every size the desktop's icon theme asks for.
#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "birthdays/birthday_table.h"
#include "platform/console/headless_console.h"
#include "platform/pixel/pixel_renderer.h"
#include "reminder/reminder_screen.h"
#include "support/current_directory.h"
#include "support/png_file.h"

namespace kalendici::app {
namespace {

using platform::RgbaImage;

const platform::StandardFont& system_font() {
    static const std::optional<platform::StandardFont> font = platform::find_standard_font();
    if (!font) throw std::runtime_error("no standard 8x16 font: install console-setup-linux");
    return *font;
}

// The reminder's screen while it waits, with nobody's birthday in the table's week.
RgbaImage reminder_picture() {
    const kalendici::testing::InScratchDirectory directory;
    birthdays::ensure_table();
    platform::HeadlessConsole console;
    console.set_local_time({2026, 12, 24, 4, 8, 0, 0});
    RgbaImage picture;
    console.on_idle([&](platform::HeadlessConsole& waiting) {
        picture = platform::render_screen(waiting.screen(), system_font());
        return false;
    });
    reminder::show_reminder(console, {});
    return picture;
}

bool same_cell(const RgbaImage& one, int row, int column, const RgbaImage& other, int other_row, int other_column) {
    for (int y = 0; y < platform::kGlyphHeight; ++y)
        for (int x = 0; x < platform::kCellWidth; ++x)
            if (!(one.rgb(column * platform::kCellWidth + x, row * platform::kGlyphHeight + y) ==
                  other.rgb(other_column * platform::kCellWidth + x, other_row * platform::kGlyphHeight + y)))
                return false;
    return true;
}

TEST(ProgramIcon, ItsCellsAreTheReminderPanels) {
    const RgbaImage icon = program_icon(system_font(), kIconDrawnSize);
    const RgbaImage screen = reminder_picture();
    ASSERT_EQ(screen.width, platform::kImageWidth);
    struct CellPair {
        const char* what;
        int icon_row, icon_column;
        int screen_row, screen_column;
    };
    const CellPair pairs[] = {
        {"the title box's top left corner", 0, 1, 1, 14},
        {"the line above the title bar", 0, 5, 1, 20},
        {"the title bar", 1, 2, 2, 15},
        {"the title's K", 1, 3, 2, 33},
        {"the title bar's right edge", 1, 14, 2, 64},
        {"the line below the title bar", 2, 6, 3, 30},
        {"the list box's top left", 4, 1, 7, 14},
        {"the list box's top", 4, 7, 7, 40},
        {"a list row's left edge", 5, 1, 8, 14},
        {"the list box's bottom", 7, 8, 9, 40},
        {"the panel", 3, 8, 5, 40},
    };
    for (const CellPair& pair : pairs)
        EXPECT_TRUE(same_cell(icon, pair.icon_row, pair.icon_column, screen, pair.screen_row, pair.screen_column))
            << pair.what;
}

TEST(ProgramIcon, ItComesAtEverySizeOfTheIconTheme) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const RgbaImage icon = program_icon(system_font(), size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (std::size_t at = 3; at < icon.pixels.size(); at += 4) ASSERT_EQ(icon.pixels[at], 255) << "transparent";
        // The title bar is red even at the smallest size: its first cell, before the title.
        const platform::Rgb8 bar = icon.rgb(size * 22 / kIconDrawnSize, size * 24 / kIconDrawnSize);
        EXPECT_GT(bar.red, 2 * bar.green) << int{bar.red} << " " << int{bar.green} << " " << int{bar.blue};
    }
}

// What the build writes for the icon theme (kalendici-icons) is the same picture, read back.
TEST(ProgramIcon, TheBuiltIconFilesAreThePicture) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const RgbaImage written = kalendici::testing::read_png(std::filesystem::path(KALENDICI_ICON_DIRECTORY) / name /
                                                               "apps" / "kalendici.png");
        const RgbaImage drawn = program_icon(system_font(), size);
        EXPECT_EQ(written.width, drawn.width);
        EXPECT_EQ(written.height, drawn.height);
        EXPECT_TRUE(written.pixels == drawn.pixels);
    }
}

}  // namespace
}  // namespace kalendici::app
