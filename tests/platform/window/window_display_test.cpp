// Which desktop displays the window asks SDL for (POSIX: X11 and Wayland, as the environment
// names them), and its refusal where none answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/window_error.h"
#include "platform/window/window_fixture.h"
#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

using testing::ScopedVariable;

TEST(WindowDisplayTest, OnlyTheDisplaysTheEnvironmentNamesAreAskedFor) {
    struct Case {
        const char* x11_display;
        const char* wayland_display;
        std::string drivers;
    };
    for (const Case& c : {Case{nullptr, nullptr, ""}, Case{":0", nullptr, "x11"}, Case{"", "wayland-0", "wayland"},
                          Case{":1", "wayland-1", "x11,wayland"}}) {
        const ScopedVariable x11("DISPLAY", c.x11_display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland_display);
        EXPECT_EQ(desktop_video_drivers(), c.drivers);
    }
}

TEST(WindowDisplayTest, WithoutAUsableDisplayTheWindowConsoleRefusesToStart) {
    if (!testing::system_font()) GTEST_SKIP() << "no standard font: install console-setup-linux";
    // An X display nobody serves, and no display at all.
    const ScopedVariable display("DISPLAY", ":97");
    for (const std::string drivers : {"x11", ""}) {
        SCOPED_TRACE(drivers);
        try {
            WindowConsole console(testing::system_font(), drivers, testing::report_nothing);
            ADD_FAILURE() << "the console started";
        } catch (const WindowError& error) {
            EXPECT_NE(std::string(error.what()).find("nema grafičkog zaslona"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kalendici::platform
