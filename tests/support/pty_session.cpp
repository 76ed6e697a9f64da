#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);

enum EventKind : int { kStarted, kStopped, kContinued, kExited, kKilled };

struct Event {
    int kind;
    int value;
};

void report(int fd, EventKind kind, int value) {
    const Event event{kind, value};
    // The keeper has nobody to tell when its own report is lost; the test then times out.
    [[maybe_unused]] const int error = write_all(fd, {reinterpret_cast<const char*>(&event), sizeof event});
}

// The keeper plays the shell: it leads the session that owns the terminal, starts the program
// in a process group of its own in the foreground, and reports every change of its state.
[[noreturn]] void run_keeper(int slave, int events, char* const* argv) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(slave, getpid());
        signal(SIGTTOU, SIG_DFL);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(argv[0], argv);
        _exit(127);
    }
    setpgid(program, program);
    report(events, kStarted, program);
    for (;;) {
        int status = 0;
        if (waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) {
            if (errno == EINTR) continue;
            _exit(1);
        }
        if (WIFSTOPPED(status)) report(events, kStopped, WSTOPSIG(status));
        if (WIFCONTINUED(status)) report(events, kContinued, 0);
        if (WIFEXITED(status)) {
            report(events, kExited, WEXITSTATUS(status));
            _exit(0);
        }
        if (WIFSIGNALED(status)) {
            report(events, kKilled, WTERMSIG(status));
            _exit(0);
        }
    }
}

}  // namespace

termios shell_modes() {
    termios modes{};
    modes.c_iflag = BRKINT | ICRNL | IXON | IXANY | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD | HUPCL;
    modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
    const std::pair<int, cc_t> characters[] = {
        {VINTR, 0x03}, {VQUIT, 0x1C}, {VERASE, 0x08},   {VKILL, 0x15},   {VEOF, 0x04},   {VSTART, 0x11},
        {VSTOP, 0x13}, {VSUSP, 0x1A}, {VREPRINT, 0x12}, {VWERASE, 0x17}, {VLNEXT, 0x16}, {VMIN, 1},
    };
    for (const auto& [index, value] : characters) modes.c_cc[index] = value;
    cfsetispeed(&modes, B38400);
    cfsetospeed(&modes, B9600);
    return modes;
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments, const termios& modes,
                       int rows, int columns)
    : screen_(rows, columns) {
    termios initial = modes;
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    if (openpty(&master_, &slave_, nullptr, &initial, &size) != 0) throw std::runtime_error("openpty failed");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave_, &modes_at_start_);
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    keeper_ = fork();
    if (keeper_ == 0) {
        close(master_);
        close(pipe_fds[0]);
        run_keeper(slave_, pipe_fds[1], argv.data());
    }
    close(pipe_fds[1]);
    events_ = pipe_fds[0];
    wait_until([this] { return program_ > 0 || end_.has_value(); });
}

PtySession::~PtySession() {
    if (program_ > 0 && !end_) kill(program_, SIGKILL);
    if (keeper_ > 0) waitpid(keeper_, nullptr, 0);
    close(master_);
    close(slave_);
    if (events_ >= 0) close(events_);
}

termios PtySession::modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

bool PtySession::read_output() {
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    screen_.feed({buffer, static_cast<std::size_t>(count)});
    return true;
}

void PtySession::read_available(int timeout_ms) {
    pollfd watched[2] = {{master_, POLLIN, 0}, {events_, POLLIN, 0}};
    if (poll(watched, 2, timeout_ms) <= 0) return;
    if (watched[0].revents & POLLIN) read_output();
    if (watched[1].revents & (POLLIN | POLLHUP)) {
        Event event{};
        if (read(events_, &event, sizeof event) != sizeof event) {
            close(events_);
            events_ = -1;
            return;
        }
        switch (event.kind) {
            case kStarted: program_ = event.value; break;
            case kStopped: stopped_ = true; break;
            case kContinued:
                stopped_ = false;
                ++times_continued_;
                break;
            case kExited: end_ = ProgramEnd{false, event.value}; break;
            case kKilled: end_ = ProgramEnd{true, event.value}; break;
        }
    }
}

bool PtySession::wait_until(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + kPatience;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        read_available(20);
    }
    return true;
}

bool PtySession::wait_for_text(const std::string& text) {
    return wait_until([&] {
        for (int row = 0; row < screen_.rows(); ++row)
            if (screen_.row_text(row).find(text) != std::string::npos) return true;
        return false;
    });
}

void PtySession::type(const std::string& bytes) {
    // A long run of keys is written as fast as the program takes it, and its output is read
    // meanwhile: neither side then waits for ever on a full terminal buffer. Where both can be
    // done, the keys go first: a write that the buffer cut short may end inside an escape
    // sequence, and its rest must follow well within the program's Esc time-out, which reading
    // the output first (slow on a loaded machine) could outlast, turning the sequence into Esc.
    std::string_view rest(bytes);
    const int blocking = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, blocking | O_NONBLOCK);
    while (!rest.empty()) {
        pollfd watched{master_, POLLIN | POLLOUT, 0};
        if (poll(&watched, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())) <= 0) break;
        if (watched.revents & POLLOUT) {
            const ssize_t written = write(master_, rest.data(), rest.size());
            if (written > 0)
                rest.remove_prefix(static_cast<std::size_t>(written));
            else if (written < 0 && errno != EAGAIN && errno != EINTR)
                break;
        } else if (watched.revents & (POLLHUP | POLLERR)) {
            break;
        }
        if (watched.revents & POLLIN) read_output();
    }
    fcntl(master_, F_SETFL, blocking);
}

void PtySession::click(int row, int column) {
    type(mouse_button(row, column, true) + mouse_button(row, column, false));
}

void PtySession::wheel(int row, int column, bool up) {
    constexpr int kWheelUp = 4;
    constexpr int kWheelDown = 5;
    type(screen_.mouse_button(row, column, up ? kWheelUp : kWheelDown, true));
}

void PtySession::send_signal(int signal_number) { kill(program_, signal_number); }

void PtySession::resize(int rows, int columns) {
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    screen_.resize(rows, columns);
}

std::string PtySession::unread_input() const {
    // A cooked terminal hands over only whole lines: everything it holds is read in raw mode.
    const termios cooked = modes();
    termios raw = cooked;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave_, TCSANOW, &raw);
    std::string bytes;
    char buffer[256];
    for (ssize_t count; (count = read(slave_, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(count));
    tcsetattr(slave_, TCSANOW, &cooked);
    return bytes;
}

std::optional<ProgramEnd> PtySession::wait_end() {
    if (!wait_until([this] { return end_.has_value(); })) return std::nullopt;
    // What the program wrote last may still be on its way through the terminal.
    for (pollfd output{master_, POLLIN, 0}; poll(&output, 1, 100) > 0 && read_output();) {
    }
    return end_;
}

}  // namespace kalendici::platform
