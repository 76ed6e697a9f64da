// `kalendic //GUI` as users start it: the built programs, without a display and without the
// window program beside kalendic; and kalendic itself free of SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/current_directory.h"
#include "support/peer_programs.h"

namespace kalendici::app {
namespace {

using testing::run_command;

TEST(WindowProgramTest, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
    const testing::InScratchDirectory scratch;
    struct Case {
        const char* environment;
        const char* shown;
    };
    for (const Case& c : {Case{"env -u DISPLAY -u WAYLAND_DISPLAY", "(DISPLAY i WAYLAND_DISPLAY su prazni)"},
                          Case{"env -u WAYLAND_DISPLAY DISPLAY=:97", "(x11)"}}) {
        SCOPED_TRACE(c.environment);
        const auto result = run_command(std::string(c.environment) + " SDL_VIDEODRIVER=offscreen " KALENDICI_PROGRAM
                                                                     " //GUI </dev/null");
        EXPECT_EQ(result.status, 1);
        // One line, the program's own: nothing from the libraries under SDL.
        EXPECT_EQ(result.output.rfind("kalendic: //GUI: nema grafičkog zaslona " + std::string(c.shown), 0), 0u)
            << result.output;
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
        // Nothing was done on the way: not even the first run's table.
        EXPECT_TRUE(testing::directory_entries(scratch.path()).empty());
    }
}

TEST(WindowProgramTest, WithoutTheWindowProgramBesideItItSaysSo) {
    const testing::InScratchDirectory scratch;
    std::filesystem::copy_file(KALENDICI_PROGRAM, scratch.path() / "kalendic");
    const auto result = run_command((scratch.path() / "kalendic").string() + " //GUI </dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find((scratch.path() / "kalendic-gui").string() + " ne može se pokrenuti"),
              std::string::npos)
        << result.output;
}

TEST(WindowProgramTest, TheTerminalProgramDoesNotLoadSdl) {
    std::ifstream program(KALENDICI_PROGRAM, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(program), {}};
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("libSDL2"), std::string::npos);
    EXPECT_EQ(bytes.find("SDL_CreateWindow"), std::string::npos);
}

}  // namespace
}  // namespace kalendici::app
