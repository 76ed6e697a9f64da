#include "app/runtime_options.h"

#include <gtest/gtest.h>

namespace kalendici::app {
namespace {

TEST(RuntimeOptions, DoubleSlashArgumentsBelongToTheRuntime) {
    const char* argv[] = {"kalendic", "//PNG:/tmp/shot.png", "10", "//COLOR:256", "/U", "//UNKNOWN", "//GUI"};
    const CommandLine line = split_command_line(7, argv);
    EXPECT_EQ(line.program_arguments, (std::vector<std::string>{"10", "/U"}));
    EXPECT_EQ(line.runtime.png_file, "/tmp/shot.png");
    EXPECT_EQ(line.runtime.colour_depth, platform::ColourDepth::indexed256);
    EXPECT_TRUE(line.runtime.gui);

    const char* depths[] = {"kalendic", "//COLOR:16", "//COLOR:24"};
    EXPECT_EQ(split_command_line(2, depths).runtime.colour_depth, platform::ColourDepth::ansi16);
    EXPECT_EQ(split_command_line(3, depths).runtime.colour_depth, platform::ColourDepth::direct);
}

}  // namespace
}  // namespace kalendici::app
