// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd), with
// one screen of 24-bit colour (1024x768 unless the test asks for another size) and no window
// manager; stopped with the object. It never resets, so that what a short-lived client sets
// (the keyboard layout) stays set.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/peer_programs.h"

namespace kalendici::testing {

class XvfbServer {
public:
    // `size` as Xvfb takes it: "1920x1000".
    explicit XvfbServer(const std::string& size = "1024x768") {
        int announced[2];
        if (::pipe(announced) != 0) return;
        const std::string screen = size + "x24";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(announced[0]);
            const int null_device = ::open("/dev/null", O_RDWR);
            ::dup2(null_device, STDOUT_FILENO);
            ::dup2(null_device, STDERR_FILENO);
            const std::string fd = std::to_string(announced[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen.c_str(), "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(announced[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd readable{announced[0], POLLIN, 0};
        while (::poll(&readable, 1, 20'000) > 0) {
            char byte;
            if (::read(announced[0], &byte, 1) != 1 || byte == '\n') break;
            number += byte;
        }
        ::close(announced[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    // The server must still be running then: one that ended on its own failed the test.
    ~XvfbServer() {
        if (pid_ <= 0) return;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            ADD_FAILURE() << "Xvfb ended before the test did, with status " << status;
            return;
        }
        ::kill(pid_, SIGTERM);
        ::kill(pid_, SIGCONT);
        ::waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "Xvfb ended with status " << status;
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

    // Runs an X client (xdotool, setxkbmap, import) on the display, in a UTF-8 locale: xdotool
    // types text as the locale reads it, and the POSIX locale has no letters beyond ASCII.
    CommandResult run(const std::string& command) const {
        return run_command("env LC_ALL=C.UTF-8 DISPLAY=" + display_ + " " + command);
    }

    // The same as an assertion of the test: the client must end with status 0.
    ::testing::AssertionResult runs(const std::string& command) const {
        const CommandResult result = run(command);
        if (result.status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << command << " ended with status " << result.status << ": " << result.output;
    }

    // A stopped server takes every connection and answers none, as a hung one does.
    void stop() const { ::kill(pid_, SIGSTOP); }
    void resume() const { ::kill(pid_, SIGCONT); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// One value of `xdotool getwindowgeometry --shell`'s output ("X=152\nY=184\n..."), -1 if absent.
inline int geometry_value(const std::string& geometry, const std::string& name) {
    const std::size_t at = geometry.find(name + "=");
    return at == std::string::npos ? -1 : std::stoi(geometry.substr(at + name.size() + 1));
}

}  // namespace kalendici::testing
