// The window program on a real X server (an Xvfb of the test's own, no window manager): the
// entry mode started as users start it, `kalendic //GUI /U`, a person whose name has č and đ
// added by keys that xdotool types into the window, the window's pixels on the X screen
// (`import -window root`) compared with the program's own PNG of the same screen, the table
// read with python3-dbfread; once with SDL's GPU renderer (OpenGL, Mesa) and once with its
// software renderer. The keyboard has the Croatian layout, as its users' desktops have: its
// letters are on keys of their own, so xdotool types them without remapping a spare key, whose
// mapping a program that reads the key late (a loaded machine) would find already undone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "entry/people_on_disk.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/png_file.h"
#include "support/xvfb_server.h"

namespace kalendici::entry {
namespace {

using testing::run_command;

const Person kSeed = {"Ivan Primjeric", "1969-05-31"};
// "Đurđica Čačić" in the 7-bit convention.
const Person kDurdica = {"\\ur|ica ^a~i}", "1990-08-15"};

// Waits until `condition` holds, for a generous bound; answers whether it did.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// One value of `xdotool getwindowgeometry --shell`'s output ("X=152\nY=184\n..."), -1 if absent.
int geometry_value(const std::string& geometry, const std::string& name) {
    const std::size_t at = geometry.find(name + "=");
    return at == std::string::npos ? -1 : std::stoi(geometry.substr(at + name.size() + 1));
}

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

// The built program, started in the current directory on `display` with `renderer`.
class WindowProgram {
public:
    WindowProgram(const std::string& display, const std::string& renderer) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
        const int errors = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errors, STDERR_FILENO);
        ::execl(KALENDICI_PROGRAM, KALENDICI_PROGRAM, "//GUI", "/U", "//PNG:screen.png", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~WindowProgram() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    // Stops the program and lets it go on: a loaded machine leaves it waiting in the same way.
    void stop() { ::kill(pid_, SIGSTOP); }
    void resume() { ::kill(pid_, SIGCONT); }

    // The exit status once the program has ended, -1 while it runs (or after a signal).
    int exit_status() {
        if (!exited_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return -1;
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

class WindowEndToEnd : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "setxkbmap", "xdotool", "import"})
            if (run_command(std::string("command -v ") + tool).status != 0)
                GTEST_FAIL() << tool << " is missing: apt-get install xvfb x11-xkb-utils xdotool imagemagick";
        server_ = new testing::XvfbServer;
        if (!server_->display().empty()) croatian_layout_ = x("setxkbmap hr");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    static testing::CommandResult x(const std::string& command) {
        return run_command("DISPLAY=" + server_->display() + " " + command);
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
    WindowProgram program(server_->display(), GetParam());

    const auto found = x("xdotool search --sync --onlyvisible --name '^Kalendici$'");
    ASSERT_EQ(found.status, 0) << found.output;
    const std::string window = found.output.substr(0, found.output.find('\n'));
    // The window lies centred on the screen at its whole scale: 1x on 1024x768.
    const std::string geometry = x("xdotool getwindowgeometry --shell " + window).output;
    EXPECT_EQ(geometry_value(geometry, "WIDTH"), 720) << geometry;
    EXPECT_EQ(geometry_value(geometry, "HEIGHT"), 400) << geometry;
    EXPECT_EQ(geometry_value(geometry, "X"), (1024 - 720) / 2) << geometry;
    EXPECT_EQ(geometry_value(geometry, "Y"), (768 - 400) / 2) << geometry;
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("screen.png"); })) << "the list was never waited in";
    EXPECT_EQ(people_on_disk(), std::vector<Person>{kSeed});

    // Add: the name with č and đ typed as text, Enter to the date, whose last digit ends the
    // dialog. The name is typed while the program is stopped: keys it reads late are still the
    // keys that were typed.
    ASSERT_EQ(x("xdotool windowfocus --sync " + window).status, 0);
    x("xdotool key d");
    program.stop();
    x("xdotool type --delay 50 'Đurđica Čačić'");
    program.resume();
    x("xdotool key Return");
    x("xdotool type --delay 50 150890");
    if (!eventually([] { return people_on_disk() == std::vector<Person>{kSeed, kDurdica}; }))
        FAIL() << "the person never reached the table, which holds " << ::testing::PrintToString(people_on_disk());

    // The window shows, pixel for pixel, the screen the program last waited on.
    int differing = -1;
    eventually([&] {
        if (x("import -window root screenshot.png").status != 0) return false;
        const platform::RgbaImage own = testing::read_png("screen.png");
        differing = pixels_differing(testing::read_png("screenshot.png"), geometry_value(geometry, "X"),
                                     geometry_value(geometry, "Y"), own);
        return differing == 0;
    });
    EXPECT_EQ(differing, 0);

    // Esc leaves the entry mode, and the program ends.
    x("xdotool key Escape");
    ASSERT_TRUE(eventually([&] { return program.exit_status() >= 0; })) << "the program did not end";
    EXPECT_EQ(program.exit_status(), 0);
    EXPECT_EQ(people_on_disk(), (std::vector<Person>{kSeed, kDurdica}));
    EXPECT_EQ(std::filesystem::file_size("errors.txt"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowEndToEnd, ::testing::Values("opengl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace kalendici::entry
