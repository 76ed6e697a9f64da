// The window program as users start it, `kalendic //GUI ...`, run from a test on a display of
// its choice, in the current directory, its standard error kept in errors.txt there.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/eventually.h"

namespace kalendici::testing {

struct WindowProgramEnd {
    bool signalled = false;
    int value = 0;  // the exit status, or the signal that ended it
    bool operator==(const WindowProgramEnd&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WindowProgramEnd& end) {
    return out << (end.signalled ? "signal " : "status ") << end.value;
}

class WindowProgram {
public:
    // `renderer`: SDL's render driver (opengl, software).
    WindowProgram(const std::string& display, const std::string& renderer, const std::vector<std::string>& arguments) {
        std::vector<std::string> words{KALENDICI_PROGRAM, "//GUI"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
        const int errors = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errors, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~WindowProgram() {
        if (pid_ <= 0 || end_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    void send_signal(int signal_number) const { ::kill(pid_, signal_number); }
    // Stops the program and lets it go on: a loaded machine leaves it waiting in the same way.
    void stop() const { send_signal(SIGSTOP); }
    void resume() const { send_signal(SIGCONT); }

    // How the program ended; nothing while it runs.
    std::optional<WindowProgramEnd> end() {
        if (!end_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
            end_ = WIFSIGNALED(status) ? WindowProgramEnd{true, WTERMSIG(status)}
                                       : WindowProgramEnd{false, WEXITSTATUS(status)};
        }
        return end_;
    }
    // Waits for the end, `patience` at most.
    std::optional<WindowProgramEnd> wait_end(std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        eventually([this] { return end().has_value(); }, patience);
        return end();
    }

private:
    pid_t pid_ = -1;
    std::optional<WindowProgramEnd> end_;
};

}  // namespace kalendici::testing
