// The window as a desktop knows it: its class is the name of the desktop entry (StartupWMClass),
// so that docks put the window with the entry, and its icon is the program's own, the one the
// icon theme holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_icon.h"
#include "support/current_directory.h"
#include "support/window_process.h"
#include "support/xvfb_server.h"

namespace kalendici::app {
namespace {

// The numbers of a CARDINAL property as `xprop -f NAME 32c '=$0+'` prints them.
std::vector<std::uint32_t> cardinals(const std::string& printed) {
    std::vector<std::uint32_t> numbers;
    std::istringstream values(printed.substr(printed.find('=') + 1));
    for (std::string value; std::getline(values, value, ',');)
        numbers.push_back(static_cast<std::uint32_t>(std::stoul(value)));
    return numbers;
}

TEST(WindowIdentity, TheClassIsTheDesktopEntrysAndTheIconTheProgramsOwn) {
    const testing::XvfbServer server;
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start (apt-get install xvfb)";
    const std::optional<platform::StandardFont> font = platform::find_standard_font();
    ASSERT_TRUE(font) << "no standard 8x16 font: install console-setup-linux";
    const testing::InScratchDirectory directory;
    // A class of the user's own does not part the window from its entry.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "something-else", 1);
    testing::WindowProgram program(server.display(), "software", {});
    ::unsetenv("SDL_VIDEO_X11_WMCLASS");
    const auto found = server.run("timeout 20 xdotool search --sync --onlyvisible --name '^Kalendici$'");
    ASSERT_EQ(found.status, 0) << found.output;
    const std::string window = found.output.substr(0, found.output.find('\n'));

    // Both parts of WM_CLASS name the desktop entry's StartupWMClass.
    const auto window_class = server.run("xprop -id " + window + " WM_CLASS");
    ASSERT_EQ(window_class.status, 0) << window_class.output;
    const auto entry_class = testing::run_command("sed -n 's/^StartupWMClass=//p' " KALENDICI_MENU_ENTRY);
    ASSERT_EQ(entry_class.status, 0);
    const std::string startup_class = entry_class.output.substr(0, entry_class.output.find('\n'));
    EXPECT_EQ(startup_class, "kalendici");
    EXPECT_EQ(window_class.output, "WM_CLASS(STRING) = \"" + startup_class + "\", \"" + startup_class + "\"\n");

    const auto icon = server.run("xprop -id " + window + " -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON");
    ASSERT_EQ(icon.status, 0) << icon.output;
    const std::vector<std::uint32_t> numbers = cardinals(icon.output);
    ASSERT_GE(numbers.size(), 2u) << icon.output;
    const platform::RgbaImage expected = program_icon(*font, static_cast<int>(numbers[0]));
    ASSERT_EQ(numbers[0], numbers[1]);
    ASSERT_EQ(numbers.size(), 2 + expected.pixels.size() / 4);
    for (std::size_t pixel = 0; pixel < expected.pixels.size() / 4; ++pixel) {
        const std::uint8_t* rgba = &expected.pixels[pixel * 4];
        const std::uint32_t argb =
            std::uint32_t{rgba[3]} << 24 | std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 | rgba[2];
        ASSERT_EQ(numbers[2 + pixel], argb) << "pixel " << pixel;
    }
    program.send_signal(SIGTERM);
    EXPECT_TRUE(program.wait_end().has_value());
}

}  // namespace
}  // namespace kalendici::app
