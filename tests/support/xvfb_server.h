// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd), with
// one 1024x768 screen of 24-bit colour and no window manager; stopped with the object. It never
// resets, so that what a short-lived client sets (the keyboard layout) stays set.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace kalendici::testing {

class XvfbServer {
public:
    XvfbServer() {
        int announced[2];
        if (::pipe(announced) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(announced[0]);
            const int null_device = ::open("/dev/null", O_RDWR);
            ::dup2(null_device, STDOUT_FILENO);
            ::dup2(null_device, STDERR_FILENO);
            const std::string fd = std::to_string(announced[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24", "-nolisten",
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
    ~XvfbServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace kalendici::testing
