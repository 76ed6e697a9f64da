#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "platform/base/messages.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

// Everything the signal handlers use, prepared before any of them can run: they only call
// write(), tcsetattr(), sigaction(), sigprocmask() and raise(), which are async-signal-safe.
struct SessionState {
    int input_fd = -1;
    int output_fd = -1;
    termios found{};
    termios raw{};
    // A pipe the handlers write one byte to when they ask for a redraw, so that a wait that
    // began just before the signal still wakes up.
    int wake_read_fd = -1;
    int wake_write_fd = -1;
    volatile std::sig_atomic_t entered = 0;
    volatile std::sig_atomic_t redraw_requested = 0;
};

SessionState state;
bool session_open = false;

// Signals whose default action ends the process: the terminal is given back first.
constexpr std::array<int, 19> kEndingSignals{SIGTERM, SIGHUP,    SIGQUIT, SIGINT,  SIGSEGV, SIGABRT, SIGBUS,
                                             SIGFPE,  SIGILL,    SIGTRAP, SIGSYS,  SIGPIPE, SIGALRM, SIGUSR1,
                                             SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
// Signals blocked while a handler runs and while the main code switches modes, so that a
// switch is never cut in half.
constexpr std::array<int, 7> kSessionSignals{SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

struct SavedHandler {
    int signal_number = 0;
    struct sigaction previous {};
    bool installed = false;
};
std::array<SavedHandler, kEndingSignals.size() + 3> saved_handlers{};

void give_back() {
    if (!state.entered) return;
    state.entered = 0;
    // Called from the signal handlers too; a terminal that takes nothing more is gone.
    [[maybe_unused]] const int error = write_all(state.output_fd, kLeaveScreen);
    tcsetattr(state.input_fd, TCSADRAIN, &state.found);
}

void take() {
    tcsetattr(state.input_fd, TCSADRAIN, &state.raw);
    [[maybe_unused]] const int error = write_all(state.output_fd, kEnterScreen);
    state.entered = 1;
}

void request_redraw() {
    state.redraw_requested = 1;
    const char wake = 'r';
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t written = write(state.wake_write_fd, &wake, 1);
}

void drain_wake_pipe() {
    char bytes[64];
    while (read(state.wake_read_fd, bytes, sizeof bytes) > 0) {
    }
}

void set_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int blocked : kSessionSignals)
        if (blocked != SIGCONT) sigaddset(&action.sa_mask, blocked);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void on_ending_signal(int signal_number) {
    give_back();
    // The default action follows when the handler returns: the process ends as that signal
    // ends it (a crash still leaves its core).
    set_handler(signal_number, SIG_DFL);
    raise(signal_number);
}

void on_stop_signal(int) {
    const int saved_errno = errno;
    const bool was_entered = state.entered != 0;
    give_back();
    struct sigaction ours {};
    struct sigaction stop_now {};
    stop_now.sa_handler = SIG_DFL;
    sigemptyset(&stop_now.sa_mask);
    sigaction(SIGTSTP, &stop_now, &ours);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &stop_only, &before);
    raise(SIGTSTP);  // the process stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    if (was_entered) {
        take();
        request_redraw();
    }
    errno = saved_errno;
}

void on_continue_signal(int) {
    // Continued after a stop that could not be caught (SIGSTOP): whoever had the terminal
    // meanwhile may have changed its modes and its screen.
    const int saved_errno = errno;
    if (state.entered) {
        take();
        request_redraw();
    }
    errno = saved_errno;
}

void on_resize_signal(int) {
    const int saved_errno = errno;
    request_redraw();
    errno = saved_errno;
}

void install(std::size_t slot, int signal_number, void (*handler)(int)) {
    SavedHandler& saved = saved_handlers[slot];
    saved.signal_number = signal_number;
    saved.installed = false;
    if (sigaction(signal_number, nullptr, &saved.previous) != 0) return;
    // A signal the process was told to ignore (nohup, a non-interactive shell) stays ignored.
    if (!(saved.previous.sa_flags & SA_SIGINFO) && saved.previous.sa_handler == SIG_IGN) return;
    set_handler(signal_number, handler);
    saved.installed = true;
}

void give_back_at_exit() { give_back(); }

class BlockedSignals {
public:
    BlockedSignals() {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal_number : kSessionSignals) sigaddset(&blocked, signal_number);
        sigprocmask(SIG_BLOCK, &blocked, &before_);
    }
    ~BlockedSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

private:
    sigset_t before_;
};

termios raw_modes(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
    if (session_open) throw std::logic_error("a terminal session is open already");
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(message(Message::terminal_not_set_up));
    session_open = true;
    state.wake_read_fd = wake[0];
    state.wake_write_fd = wake[1];
    state.input_fd = input_fd;
    state.output_fd = output_fd;
    state.entered = 0;
    state.redraw_requested = 0;
    std::size_t slot = 0;
    for (const int signal_number : kEndingSignals) install(slot++, signal_number, on_ending_signal);
    install(slot++, SIGTSTP, on_stop_signal);
    install(slot++, SIGCONT, on_continue_signal);
    install(slot++, SIGWINCH, on_resize_signal);
    static const bool exit_hook_registered = std::atexit(give_back_at_exit) == 0;
    (void)exit_hook_registered;
}

TerminalSession::~TerminalSession() {
    leave();
    for (SavedHandler& saved : saved_handlers) {
        if (saved.installed) sigaction(saved.signal_number, &saved.previous, nullptr);
        saved.installed = false;
    }
    close(state.wake_read_fd);
    close(state.wake_write_fd);
    state.wake_read_fd = state.wake_write_fd = -1;
    session_open = false;
}

void TerminalSession::enter() {
    const BlockedSignals blocked;
    if (state.entered) return;
    termios found{};
    if (tcgetattr(input_fd_, &found) != 0) throw std::runtime_error(message(Message::terminal_modes_unread));
    state.found = found;
    state.raw = raw_modes(found);
    state.redraw_requested = 0;
    take();
}

void TerminalSession::leave() {
    const BlockedSignals blocked;
    give_back();
}

bool TerminalSession::entered() const { return state.entered != 0; }

int TerminalSession::wake_fd() const { return state.wake_read_fd; }

bool TerminalSession::take_redraw_request() {
    // A handler sets the flag and writes its byte before this code runs on, so a byte in the
    // pipe always comes with the flag set, and the pipe needs draining only when the flag is
    // taken: no read at every look. A request that comes before the draining is served by the
    // redraw that follows it; one that comes after leaves its byte to wake on.
    if (!state.redraw_requested) return false;
    state.redraw_requested = 0;
    drain_wake_pipe();
    return true;
}

TerminalSize TerminalSession::size() const {
    winsize window{};
    if (ioctl(output_fd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) return {};
    return {window.ws_row, window.ws_col};
}

}  // namespace kalendici::platform
