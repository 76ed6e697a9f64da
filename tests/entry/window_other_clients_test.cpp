// The window program on a real X server (an Xvfb of the test's own, no window manager) while
// other clients do to its window what a desktop's programs may: xdotool makes it larger than
// any display, or destroys it, in the reminder, in the entry mode and in the add dialog, at
// moments spread over the program's first second. The program keeps its window within the
// display, and a window destroyed ends it as a closed one does: status 0, nothing on standard
// error, the table as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/eventually.h"
#include "support/peer_programs.h"
#include "support/table_files.h"
#include "support/window_process.h"
#include "support/xvfb_server.h"

namespace kalendici::entry {
namespace {

using testing::eventually;
using testing::geometry_value;
using testing::WindowProgramEnd;

const std::vector<testing::Person> kPeople = {
    {"Marko Kovac", testing::born(1975, 3, 14)},
    {"Iva Babic", testing::born(1990, 8, 2)},
};

class WindowOtherClients : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (testing::run_command(std::string("command -v ") + tool).status != 0)
                GTEST_FAIL() << tool << " is missing: apt-get install xvfb xdotool";
        server_ = new testing::XvfbServer;
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override { ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start"; }

    // The program's window, once it shows; empty when it never does.
    static std::string window_shown() {
        const testing::CommandResult found = server_->run("xdotool search --sync --onlyvisible --name '^Kalendici$'");
        EXPECT_EQ(found.status, 0) << found.output;
        return found.status == 0 ? found.output.substr(0, found.output.find('\n')) : std::string();
    }

    static testing::XvfbServer* server_;
};

testing::XvfbServer* WindowOtherClients::server_ = nullptr;

TEST_P(WindowOtherClients, AWindowMadeLargerThanTheDisplayIsPutBackWithinIt) {
    const testing::InScratchDirectory directory;
    testing::write_birthday_table(kPeople);
    testing::WindowProgram program(server_->display(), GetParam(), {"/U"});
    const std::string window = window_shown();
    ASSERT_FALSE(window.empty());
    for (const char* size : {"32767 32767", "32767 400", "720 32767"}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(server_->runs(std::string("xdotool windowsize ") + window + " " + size));
        // Back within the 1024x768 screen, the program still at its list.
        testing::CommandResult geometry;
        EXPECT_TRUE(eventually([&] {
            geometry = server_->run("xdotool getwindowgeometry --shell " + window);
            const int width = geometry_value(geometry.output, "WIDTH");
            const int height = geometry_value(geometry.output, "HEIGHT");
            return geometry.status == 0 && width > 0 && width <= 1024 && height > 0 && height <= 768;
        })) << geometry.output;
        EXPECT_FALSE(program.end()) << *program.end();
    }
    ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window + " key Escape"));
    EXPECT_EQ(program.wait_end(), (WindowProgramEnd{false, 0}));
    EXPECT_EQ(testing::read_bytes("errors.txt"), "");
}

TEST_P(WindowOtherClients, AWindowDestroyedByAnotherClientEndsTheProgramAsAClose) {
    struct Mode {
        const char* what;
        std::vector<std::string> arguments;
        const char* keys;  // typed before the window is destroyed
    };
    const Mode modes[] = {
        {"the reminder", {}, nullptr},
        {"the entry mode", {"/U"}, nullptr},
        {"the add dialog", {"/U"}, "d"},
    };
    constexpr int kTrials = 8;
    for (const Mode& mode : modes) {
        for (int trial = 0; trial < kTrials; ++trial) {
            SCOPED_TRACE(std::string(mode.what) + ", trial " + std::to_string(trial));
            const testing::InScratchDirectory directory;
            testing::write_birthday_table(kPeople);
            const std::string table_before = testing::read_bytes("Kalendic.dbf");
            testing::WindowProgram program(server_->display(), GetParam(), mode.arguments);
            const std::string window = window_shown();
            ASSERT_FALSE(window.empty());
            if (mode.keys != nullptr) {
                ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window + " key " + mode.keys));
            }
            // From at once to well after the first frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(trial * 60));
            ASSERT_TRUE(server_->runs("xdotool windowclose " + window));
            const std::optional<WindowProgramEnd> end = program.wait_end(std::chrono::seconds(10));
            ASSERT_TRUE(end) << "the program lives on without its window";
            EXPECT_EQ(*end, (WindowProgramEnd{false, 0}));
            EXPECT_EQ(testing::read_bytes("errors.txt"), "");
            EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), table_before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowOtherClients, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace kalendici::entry
