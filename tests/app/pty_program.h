// Runs the program on a pseudo-terminal, as on a user's terminal: for the entry mode, which
// needs one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kalendici::testing {

class PtyProgram {
public:
    PtyProgram(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(directory.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            std::vector<char*> argv = {const_cast<char*>(KALENDICI_PROGRAM)};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(KALENDICI_PROGRAM, argv.data());
            ::_exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Reads what the program shows for up to `wait`, or until it closes the terminal.
    void read_for(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        for (auto now = std::chrono::steady_clock::now(); now < end && !closed_;
             now = std::chrono::steady_clock::now()) {
            pollfd p = {master_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) closed_ = true;  // EIO once the program has gone
            else output_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Waits for the program's end (at most ten seconds); its exit status, -1 if it was killed.
    int wait_for_exit() {
        read_for(std::chrono::seconds(10));
        int status = 0;
        if (::waitpid(pid_, &status, closed_ ? 0 : WNOHANG) <= 0) return -2;
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int number) { ::kill(pid_, number); }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    bool closed_ = false;
    bool exited_ = false;
    std::string output_;
};

}  // namespace kalendici::testing
