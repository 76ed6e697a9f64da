/*
 * Calls the start function KALENDIC on a headless console and checks what start-up leaves behind:
 * exit status, printed text, tones, frames shown and files. Each run gets its own scratch
 * directory, made before the call because the table is looked up by a relative name. The cases
 * together fix the order of start-up: machine checks first, then the table, then the mode that the
 * first argument chooses. The usual options are the exception and leave the directory empty.
 */
#include "app/kalendic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/console/headless_console.h"
#include "support/current_directory.h"

namespace kalendici::app {
namespace {

using platform::HeadlessConsole;

constexpr const char* kMemoryMessage = "\n \xFE Premalo slobodne memorije!";
constexpr const char* kAdapterMessage = "\n \xFE 'Kalendici' zahtijevaju VGA graficku karticu!";

TEST(StartUpChecks, FailedChecksPrintTheirMessagesSoundTheToneAndEnd) {
    struct CheckCase {
        bool vga;
        int memory;
        std::string expected;
    };
    // 599 fails and 640 passes, so the memory limit lies between them. When both checks fail, the
    // memory message comes first and the two line ends close the output once.
    const CheckCase cases[] = {
        {false, 512, std::string(kMemoryMessage) + kAdapterMessage + "\n\n"},
        {true, 512, std::string(kMemoryMessage) + "\n\n"},
        {false, 640, std::string(kAdapterMessage) + "\n\n"},
        {true, 599, std::string(kMemoryMessage) + "\n\n"},
    };
    for (const CheckCase& c : cases) {
        testing::InScratchDirectory directory;
        HeadlessConsole console;
        console.machine_answers() = {c.vga, c.memory};
        EXPECT_EQ(KALENDIC(console, {"/?"}, true), 0);
        EXPECT_EQ(console.plain_output(), c.expected);
        // An assertion that stops the test, since the lines below index the first tone.
        ASSERT_EQ(console.tones().size(), 1u);
        EXPECT_EQ(console.tones()[0].frequency, 60);
        EXPECT_EQ(console.tones()[0].duration, 10 * platform::kClockTick);
        EXPECT_FALSE(std::filesystem::exists("Kalendic.dbf"));
        EXPECT_EQ(console.frames_shown(), 1);  // the tone shows the untouched screen
    }
}

TEST(StartUp, FirstRunCreatesTheTableBeforeTheHelp) {
    testing::InScratchDirectory directory;
    HeadlessConsole console;
    EXPECT_EQ(KALENDIC(console, {"/?", "/U"}, true), 0);
    EXPECT_TRUE(std::filesystem::exists("Kalendic.dbf"));
    std::string help;
    // The line break goes before each line, so the expected text starts with one and has none
    // after the last line.
    for (const std::string_view line : help::kHelpLines) help.append("\n").append(line);
    EXPECT_EQ(console.plain_output(), help);
    EXPECT_TRUE(console.tones().empty());
}

// --help and --version, as the whole first argument, touch no table: the help is the one of
// "/?", the version one line.
TEST(StartUp, TheUsualOptionsMakeNoTable) {
    std::string help;
    for (const std::string_view line : help::kHelpLines) help.append("\n").append(line);
    struct OptionCase {
        std::vector<std::string> arguments;
        std::string output;
    };
    const OptionCase cases[] = {
        {{"--help"}, help},
        {{"-h", "/U"}, help},
        {{"--version"}, "kalendic 1.1\n"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        testing::InScratchDirectory directory;
        HeadlessConsole console;
        EXPECT_EQ(KALENDIC(console, c.arguments, false), 0);
        EXPECT_EQ(console.plain_output(), c.output);
        EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
        EXPECT_EQ(console.frames_shown(), 0);
    }
}

TEST(StartUp, TheEntryModeNeedsATerminal) {
    testing::InScratchDirectory directory;
    HeadlessConsole console;
    // Status 2 comes after the table is made, so the file exists although no frame was shown.
    EXPECT_EQ(KALENDIC(console, {"/U"}, false), 2);
    EXPECT_TRUE(std::filesystem::exists("Kalendic.dbf"));
    EXPECT_EQ(console.frames_shown(), 0);
}

TEST(StartUp, OnlyTheFirstArgumentIsTheParameter) {
    testing::InScratchDirectory directory;
    HeadlessConsole console;
    console.set_local_time({2026, 12, 23, 3, 8, 30, 0});
    // The argument 12 is a number of days; the twelve seconds checked below are the reminder's
    // wait without a key.
    EXPECT_EQ(KALENDIC(console, {"12", "/U"}, true), 0);
    // The reminder ran (and ended after its wait): the entry mode would have waited for a key
    // for ever and ended the scripted input.
    EXPECT_EQ(console.elapsed(), std::chrono::seconds(12));
}

}  // namespace
}  // namespace kalendici::app
