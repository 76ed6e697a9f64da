/*
 * Checks that split_command_line turns arguments starting with two slashes into runtime settings
 * and leaves the others, in order and without the program's name, as program arguments.
 */
#include "app/runtime_options.h"

#include <gtest/gtest.h>

namespace kalendici::app {
namespace {

TEST(RuntimeOptions, DoubleSlashArgumentsBelongToTheRuntime) {
    const char* argv[] = {"kalendic", "//PNG:/tmp/shot.png", "10", "//COLOR:256", "/U", "//UNKNOWN", "//GUI"};
    const CommandLine line = split_command_line(7, argv);
    // "/U" has a single slash, so it stays; "//UNKNOWN" is dropped, not passed on.
    EXPECT_EQ(line.program_arguments, (std::vector<std::string>{"10", "/U"}));
    EXPECT_EQ(line.runtime.png_file, "/tmp/shot.png");
    EXPECT_EQ(line.runtime.colour_depth, platform::ColourDepth::indexed256);
    EXPECT_TRUE(line.runtime.gui);

    const char* depths[] = {"kalendic", "//COLOR:16", "//COLOR:24"};
    // The count cuts the array: 2 ends at "//COLOR:16", while 3 adds "//COLOR:24", which overrides
    // it.
    EXPECT_EQ(split_command_line(2, depths).runtime.colour_depth, platform::ColourDepth::ansi16);
    EXPECT_EQ(split_command_line(3, depths).runtime.colour_depth, platform::ColourDepth::direct);
    EXPECT_FALSE(split_command_line(3, depths).runtime.glyphs);
}

TEST(RuntimeOptions, GlyphsForceARepertoire) {
    const char* repertoires[] = {"kalendic", "//GLYPHS:FULL", "//GLYPHS:COMMON", "//GLYPHS:LINUX"};
    // Each larger count adds one option, and the last one given wins.
    EXPECT_EQ(split_command_line(2, repertoires).runtime.glyphs, platform::GlyphRepertoire::full);
    EXPECT_EQ(split_command_line(3, repertoires).runtime.glyphs, platform::GlyphRepertoire::common);
    EXPECT_EQ(split_command_line(4, repertoires).runtime.glyphs, platform::GlyphRepertoire::linux_console);
    const char* unknown[] = {"kalendic", "//GLYPHS:ALL"};
    // An unrecognised value leaves the repertoire unset.
    EXPECT_FALSE(split_command_line(2, unknown).runtime.glyphs);
}

}  // namespace
}  // namespace kalendici::app
