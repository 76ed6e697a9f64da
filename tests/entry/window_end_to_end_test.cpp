// The window program on a real X server (an Xvfb of the test's own, no window manager): the
// entry mode started as users start it, `kalendic //GUI /U`, a person whose name has č and đ
// added by keys that xdotool types into the window, the window's pixels on the X screen
// (`import -window root`) compared with the program's own PNG of the same screen, the table
// read with python3-dbfread; once with SDL's GPU renderer (OpenGL, Mesa) and once with its
// software renderer. The keyboard has the Croatian layout, as its users' desktops have: its
// letters are on keys of their own, so xdotool types them without remapping a spare key, whose
// mapping a program that reads the key late (a loaded machine) would find already undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/people_on_disk.h"
#include "support/current_directory.h"
#include "support/eventually.h"
#include "support/peer_programs.h"
#include "support/png_file.h"
#include "support/window_process.h"
#include "support/xvfb_server.h"

namespace kalendici::entry {
namespace {

using testing::eventually;
using testing::geometry_value;
using testing::run_command;

const Person kSeed = {"Ivan Primjeric", "1969-05-31"};
// "Đurđica Čačić" in the 7-bit convention.
const Person kDurdica = {"\\ur|ica ^a~i}", "1990-08-15"};

// How many pixels of the area of `image` at (left, top) differ from `own`; -1 when the area
// does not lie within the image.
int pixels_differing(const platform::RgbaImage& image, int left, int top, const platform::RgbaImage& own) {
    if (left < 0 || top < 0 || left + own.width > image.width || top + own.height > image.height) return -1;
    int differing = 0;
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x)
            if (!(image.rgb(left + x, top + y) == own.rgb(x, y))) ++differing;
    return differing;
}

class WindowEndToEnd : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "setxkbmap", "xdotool", "import"})
            if (run_command(std::string("command -v ") + tool).status != 0)
                GTEST_FAIL() << tool << " is missing: apt-get install xvfb x11-xkb-utils xdotool imagemagick";
        server_ = new testing::XvfbServer;
        if (!server_->display().empty()) croatian_layout_ = server_->run("setxkbmap hr");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    static testing::XvfbServer* server_;
    static testing::CommandResult croatian_layout_;
};

testing::XvfbServer* WindowEndToEnd::server_ = nullptr;
testing::CommandResult WindowEndToEnd::croatian_layout_;

TEST_P(WindowEndToEnd, AddAPersonWithCroatianLettersAndLeave) {
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    ASSERT_EQ(croatian_layout_.status, 0) << croatian_layout_.output;
    const testing::InScratchDirectory directory;
    testing::WindowProgram program(server_->display(), GetParam(), {"/U", "//PNG:screen.png"});

    const auto found = server_->run("xdotool search --sync --onlyvisible --name '^Kalendici$'");
    ASSERT_EQ(found.status, 0) << found.output;
    const std::string window = found.output.substr(0, found.output.find('\n'));
    // The window lies centred on the screen at its whole scale: 1x on 1024x768.
    const auto shape = server_->run("xdotool getwindowgeometry --shell " + window);
    ASSERT_EQ(shape.status, 0) << shape.output;
    const std::string& geometry = shape.output;
    EXPECT_EQ(geometry_value(geometry, "WIDTH"), 720) << geometry;
    EXPECT_EQ(geometry_value(geometry, "HEIGHT"), 400) << geometry;
    EXPECT_EQ(geometry_value(geometry, "X"), (1024 - 720) / 2) << geometry;
    EXPECT_EQ(geometry_value(geometry, "Y"), (768 - 400) / 2) << geometry;
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("screen.png"); })) << "the list was never waited in";
    EXPECT_EQ(people_on_disk(), std::vector<Person>{kSeed});

    // Add: the name with č and đ typed as text, Enter to the date, whose last digit ends the
    // dialog. The name is typed while the program is stopped: keys it reads late are still the
    // keys that were typed.
    ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window));
    ASSERT_TRUE(server_->runs("xdotool key d"));
    program.stop();
    const bool typed = server_->runs("xdotool type --delay 50 'Đurđica Čačić'");
    program.resume();
    ASSERT_TRUE(typed);
    ASSERT_TRUE(server_->runs("xdotool key Return"));
    ASSERT_TRUE(server_->runs("xdotool type --delay 50 150890"));
    if (!eventually([] { return people_on_disk() == std::vector<Person>{kSeed, kDurdica}; }))
        FAIL() << "the person never reached the table, which holds " << ::testing::PrintToString(people_on_disk());

    // The window shows, pixel for pixel, the screen the program last waited on.
    int differing = -1;
    eventually([&] {
        if (!server_->runs("import -window root screenshot.png")) return false;
        const platform::RgbaImage own = testing::read_png("screen.png");
        differing = pixels_differing(testing::read_png("screenshot.png"), geometry_value(geometry, "X"),
                                     geometry_value(geometry, "Y"), own);
        return differing == 0;
    });
    EXPECT_EQ(differing, 0);

    // Esc leaves the entry mode, and the program ends.
    ASSERT_TRUE(server_->runs("xdotool key Escape"));
    const std::optional<testing::WindowProgramEnd> end = program.wait_end();
    ASSERT_TRUE(end) << "the program did not end";
    EXPECT_EQ(*end, (testing::WindowProgramEnd{false, 0}));
    EXPECT_EQ(people_on_disk(), (std::vector<Person>{kSeed, kDurdica}));
    EXPECT_EQ(std::filesystem::file_size("errors.txt"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowEndToEnd, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace kalendici::entry
