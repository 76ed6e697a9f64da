// The window program on a real X server (an Xvfb of the test's own, without a window manager
// unless a test needs one): the entry mode started as users start it, `kalendic //GUI /U`, a
// person whose name has č and đ added by keys that xdotool types into the window, the window's
// pixels on the X screen (`import -window root`) compared with the program's own PNG of the same
// screen, the table read with python3-dbfread; a person added after a click on "Dodaj"; full
// screen with F11 and back with Alt+Enter under a window manager (Openbox), the picture scaled
// sharp to the screen's height; once with SDL's GPU renderer (OpenGL, Mesa) and once with its
// software renderer. The keyboard has the Croatian layout, as its users' desktops have: its
// letters are on keys of their own, so xdotool types them without remapping a spare key, whose
// mapping a program that reads the key late (a loaded machine) would find already undone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/people_on_disk.h"
#include "platform/pixel/sharp_scale.h"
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

// The window's id, once it shows, and its geometry as `xdotool getwindowgeometry --shell` says.
std::string shown_window(const testing::XvfbServer& server) {
    const auto found = server.run("xdotool search --sync --onlyvisible --name '^Kalendici$'");
    EXPECT_EQ(found.status, 0) << found.output;
    return found.output.substr(0, found.output.find('\n'));
}

std::string geometry_of(const testing::XvfbServer& server, const std::string& window) {
    const auto shape = server.run("xdotool getwindowgeometry --shell " + window);
    EXPECT_EQ(shape.status, 0) << shape.output;
    return shape.output;
}

// The menu item shown selected in the picture (its label's background the selection's pale
// cyan), 0 when none is.
int selected_item(const platform::RgbaImage& picture) {
    constexpr int kItemColumns[] = {17, 30, 41, 53};
    constexpr platform::Rgb8 kSelected{121, 243, 243};
    for (int item = 1; item <= 4; ++item)
        if (picture.rgb((kItemColumns[item - 1] + 1) * platform::kCellWidth, 21 * platform::kGlyphHeight + 1) ==
            kSelected)
            return item;
    return 0;
}

// Esc leaves the entry mode, and the program ends by itself: status 0, nothing on standard
// error, the table holding `people`.
::testing::AssertionResult leaves_with_escape(const testing::XvfbServer& server, testing::WindowProgram& program,
                                              const std::vector<Person>& people) {
    if (::testing::AssertionResult typed = server.runs("xdotool key Escape"); !typed) return typed;
    const std::optional<testing::WindowProgramEnd> end = program.wait_end();
    if (!end) return ::testing::AssertionFailure() << "the program did not end";
    if (!(*end == testing::WindowProgramEnd{false, 0})) return ::testing::AssertionFailure() << "it ended by " << *end;
    if (people_on_disk() != people)
        return ::testing::AssertionFailure() << "the table holds " << ::testing::PrintToString(people_on_disk());
    if (std::filesystem::file_size("errors.txt") != 0) return ::testing::AssertionFailure() << "it wrote errors";
    return ::testing::AssertionSuccess();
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

    // The entry mode started in the test's scratch directory, its window shown.
    void start_entry_mode() {
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        ASSERT_EQ(croatian_layout_.status, 0) << croatian_layout_.output;
        program_.emplace(server_->display(), GetParam(), std::vector<std::string>{"/U", "//PNG:screen.png"});
        window_ = shown_window(*server_);
        ASSERT_FALSE(window_.empty());
    }

    static testing::XvfbServer* server_;
    static testing::CommandResult croatian_layout_;
    const testing::InScratchDirectory directory_;
    std::optional<testing::WindowProgram> program_;
    std::string window_;
};

testing::XvfbServer* WindowEndToEnd::server_ = nullptr;
testing::CommandResult WindowEndToEnd::croatian_layout_;

TEST_P(WindowEndToEnd, AddAPersonWithCroatianLettersAndLeave) {
    ASSERT_NO_FATAL_FAILURE(start_entry_mode());
    // The window lies centred on the screen at its whole scale: 1x on 1024x768.
    const std::string geometry = geometry_of(*server_, window_);
    EXPECT_EQ(geometry_value(geometry, "WIDTH"), 720) << geometry;
    EXPECT_EQ(geometry_value(geometry, "HEIGHT"), 400) << geometry;
    EXPECT_EQ(geometry_value(geometry, "X"), (1024 - 720) / 2) << geometry;
    EXPECT_EQ(geometry_value(geometry, "Y"), (768 - 400) / 2) << geometry;
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("screen.png"); })) << "the list was never waited in";
    EXPECT_EQ(people_on_disk(), std::vector<Person>{kSeed});

    // Add: the name with č and đ typed as text, Enter to the date, whose last digit ends the
    // dialog. The name is typed while the program is stopped: keys it reads late are still the
    // keys that were typed.
    ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window_));
    ASSERT_TRUE(server_->runs("xdotool key d"));
    program_->stop();
    const bool typed = server_->runs("xdotool type --delay 50 'Đurđica Čačić'");
    program_->resume();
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

    EXPECT_TRUE(leaves_with_escape(*server_, *program_, std::vector<Person>{kSeed, kDurdica}));
}

TEST_P(WindowEndToEnd, AClickOnDodajOpensTheAddDialogForThePersonTyped) {
    ASSERT_NO_FATAL_FAILURE(start_entry_mode());
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("screen.png"); })) << "the list was never waited in";

    // "Dodaj" lies on row 21, columns 30 to 38, at 1x: a pixel in its middle, from the window's
    // corner. Then only keys: the name, Enter, the date, whose last digit adds the person.
    ASSERT_TRUE(server_->runs("xdotool mousemove --window " + window_ + " 310 344 click 1"));
    ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window_));
    ASSERT_TRUE(server_->runs("xdotool type --delay 50 'Ana Babić'"));
    ASSERT_TRUE(server_->runs("xdotool key Return"));
    ASSERT_TRUE(server_->runs("xdotool type --delay 50 150390"));
    const Person ana{"Ana Babi}", "1990-03-15"};
    if (!eventually([&] { return people_on_disk() == std::vector<Person>{kSeed, ana}; }))
        FAIL() << "the person never reached the table, which holds " << ::testing::PrintToString(people_on_disk());

    EXPECT_TRUE(leaves_with_escape(*server_, *program_, std::vector<Person>{kSeed, ana}));
}

TEST_P(WindowEndToEnd, WithoutAWindowManagerF11AndAltEnterLeaveTheWindowAsItIs) {
    ASSERT_NO_FATAL_FAILURE(start_entry_mode());
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("screen.png"); })) << "the list was never waited in";
    const std::string before = geometry_of(*server_, window_);
    // "Obriši" selected, so that an Enter would open the delete question.
    ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window_));
    ASSERT_TRUE(server_->runs("xdotool key Right Right F11 alt+Return F11 Left"));
    // Every key was read once the last one's screen is the one waited on, Dodaj selected: the
    // arrows moved the selection, and nothing else changed the window or its picture.
    int differing = -1;
    eventually([&] {
        if (!server_->runs("import -window root screenshot.png")) return false;
        differing = pixels_differing(testing::read_png("screenshot.png"), geometry_value(before, "X"),
                                     geometry_value(before, "Y"), testing::read_png("screen.png"));
        return differing == 0 && selected_item(testing::read_png("screen.png")) == 2;
    });
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(geometry_of(*server_, window_), before);
    EXPECT_TRUE(leaves_with_escape(*server_, *program_, std::vector<Person>{kSeed}));
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowEndToEnd, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A window manager on the display, as every desktop has one: full screen is a state it gives
// the window (X11 without one has none). Openbox, told to write a file once it runs.
class WindowManager {
public:
    explicit WindowManager(const std::string& display) {
        const std::filesystem::path ready =
            std::filesystem::temp_directory_path() / ("kalendici-openbox-" + std::to_string(::getpid()));
        std::filesystem::remove(ready);
        const std::string startup = "touch " + ready.string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", display.c_str(), 1);
            const int null_device = ::open("/dev/null", O_RDWR);
            ::dup2(null_device, STDOUT_FILENO);
            ::dup2(null_device, STDERR_FILENO);
            ::execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        running_ = eventually([&] { return std::filesystem::exists(ready); });
        std::filesystem::remove(ready);
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

// A screen wider than the picture's proportions, so that in full screen the picture fills its
// height: 2.5 times 720x400 is 1800x1000, with 60 black columns either side.
class WindowFullScreenEndToEnd : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool", "import", "openbox"})
            if (run_command(std::string("command -v ") + tool).status != 0)
                GTEST_FAIL() << tool << " is missing: apt-get install xvfb xdotool imagemagick openbox";
        server_ = new testing::XvfbServer("1920x1000");
        if (!server_->display().empty()) window_manager_ = new WindowManager(server_->display());
    }
    static void TearDownTestSuite() {
        delete window_manager_;
        window_manager_ = nullptr;
        delete server_;
        server_ = nullptr;
    }

    static testing::XvfbServer* server_;
    static WindowManager* window_manager_;
};

testing::XvfbServer* WindowFullScreenEndToEnd::server_ = nullptr;
WindowManager* WindowFullScreenEndToEnd::window_manager_ = nullptr;

// Pixels of the screenshot that are not black outside the picture's place.
int lit_outside(const platform::RgbaImage& image, int left, int top, int width, int height) {
    int lit = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((x < left || x >= left + width || y < top || y >= top + height) &&
                !(image.rgb(x, y) == platform::Rgb8{0, 0, 0}))
                ++lit;
    return lit;
}

TEST_P(WindowFullScreenEndToEnd, F11AndAltEnterSwitchAndThePictureFillsTheScreensHeight) {
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(window_manager_ && window_manager_->running()) << "openbox did not start";
    const testing::InScratchDirectory directory;
    testing::WindowProgram program(server_->display(), GetParam(), {"/U", "//PNG:screen.png"});
    const std::string window = shown_window(*server_);
    ASSERT_FALSE(window.empty());
    // At the largest whole scale that fits: twice.
    std::string geometry = geometry_of(*server_, window);
    EXPECT_EQ(geometry_value(geometry, "WIDTH"), 1440) << geometry;
    EXPECT_EQ(geometry_value(geometry, "HEIGHT"), 800) << geometry;
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("screen.png"); })) << "the list was never waited in";
    ASSERT_TRUE(server_->runs("xdotool windowfocus --sync " + window));

    // "Obriši" selected, so that an Enter would open the delete question.
    ASSERT_TRUE(server_->runs("xdotool key Right Right"));
    ASSERT_TRUE(server_->runs("xdotool key F11"));
    EXPECT_TRUE(eventually([&] {
        geometry = geometry_of(*server_, window);
        return geometry_value(geometry, "WIDTH") == 1920 && geometry_value(geometry, "HEIGHT") == 1000 &&
               geometry_value(geometry, "X") == 0 && geometry_value(geometry, "Y") == 0;
    })) << geometry;
    // The screen the program last waited on, scaled sharp by its own scaler: the same pixels.
    int differing = -1;
    int lit = -1;
    eventually([&] {
        if (!server_->runs("import -window root screenshot.png")) return false;
        const platform::RgbaImage shot = testing::read_png("screenshot.png");
        const platform::RgbaImage own = platform::sharp_scale(testing::read_png("screen.png"), 1800, 1000);
        differing = pixels_differing(shot, 60, 0, own);
        lit = lit_outside(shot, 60, 0, 1800, 1000);
        return differing == 0 && lit == 0;
    });
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(lit, 0) << "black around the picture";

    ASSERT_TRUE(server_->runs("xdotool key alt+Return"));
    EXPECT_TRUE(eventually([&] {
        geometry = geometry_of(*server_, window);
        return geometry_value(geometry, "WIDTH") == 1440 && geometry_value(geometry, "HEIGHT") == 800;
    })) << geometry;

    // Alt+Enter was no Enter: no question is open, and Esc leaves at once.
    EXPECT_TRUE(leaves_with_escape(*server_, program, std::vector<Person>{kSeed}));
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowFullScreenEndToEnd, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace kalendici::entry
