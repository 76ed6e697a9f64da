// Runs test code in a forked process: for what must happen in another program (a second
// opener of a locked table) or must not touch the test process (resource limits, a user id).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/base/write_all.h"

namespace kalendici::testing {

struct ChildOutcome {
    int exit_code = -1;  // -1 when the child did not exit normally
    std::string output;  // what the child reported
};

namespace child_detail {
inline std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    return text;
}
// A child whose report does not reach the parent ends with this code instead of its own.
inline constexpr int kReportLost = 98;
}  // namespace child_detail

// Runs `body` in a child; its return value is the exit code, its text the output.
inline ChildOutcome run_in_child(const std::function<int(std::string& report)>& body) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        std::string report;
        int code = 99;
        try {
            code = body(report);
        } catch (const std::exception& e) {
            report += e.what();
        }
        ::_exit(platform::write_all(pipe_fds[1], report) == 0 ? code : child_detail::kReportLost);
    }
    ::close(pipe_fds[1]);
    ChildOutcome outcome;
    outcome.output = child_detail::read_all(pipe_fds[0]);
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    return outcome;
}

// A child that runs `hold` (which takes something, such as a lock), says whether it succeeded
// and keeps what it took until the object is destroyed.
class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& hold) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            bool held = false;
            try {
                held = hold();
            } catch (...) {
            }
            if (platform::write_all(ready[1], held ? "1" : "0") != 0) ::_exit(child_detail::kReportLost);
            ::close(ready[1]);
            char byte;
            while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_fd_ = release[1];
        held_ = child_detail::read_all(ready[0]) == "1";
        ::close(ready[0]);
    }
    ~HoldingChild() {
        if (release_fd_ >= 0) ::close(release_fd_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;
    bool held_ = false;
};

}  // namespace kalendici::testing
