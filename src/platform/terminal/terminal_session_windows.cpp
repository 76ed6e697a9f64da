// The Windows console in its virtual-terminal modes, so that the renderer's escape sequences
// and the key decoder's are the same as on a POSIX terminal. What is found is given back on
// every way out: leave(), destruction, exit(), Ctrl+Break, closing the console window, logging
// off or shutting down (the console's control handler), and a crash (the unhandled-exception
// filter).
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/base/messages.h"
#include "platform/base/write_all.h"
#include "platform/terminal/terminal_session.h"

namespace kalendici::platform {

namespace {

// Keys as bytes (escape sequences, UTF-16 characters), no line editing or echo, Ctrl+C as a
// key; size changes reported as input events.
constexpr DWORD kRawInputOn = ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_WINDOW_INPUT;
constexpr DWORD kRawInputOff = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT;
// Escape sequences carried out, and a line feed that does not also return the cursor.
constexpr DWORD kScreenOutputOn =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;

// Everything the control handler (which runs on a thread of its own) uses.
struct SessionState {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    int output_fd = -1;
    DWORD found_input_modes = 0;
    DWORD found_output_modes = 0;
    UINT found_output_code_page = 0;
    std::atomic<bool> entered = false;
    TerminalSize drawn_size{};
    std::recursive_mutex switching;
};

SessionState state;
bool session_open = false;
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

void give_back_locked() {
    if (!state.entered) return;
    state.entered = false;
    // Written while the output still reads escape sequences; a console that takes nothing more
    // is gone.
    [[maybe_unused]] const int error = write_all(state.output_fd, kLeaveScreen);
    SetConsoleOutputCP(state.found_output_code_page);
    SetConsoleMode(state.output, state.found_output_modes);
    SetConsoleMode(state.input, state.found_input_modes);
}

void give_back() {
    const std::lock_guard<std::recursive_mutex> lock(state.switching);
    give_back_locked();
}

BOOL WINAPI on_console_event(DWORD event) {
    // Ctrl+C reaches here only while the console is not taken (it is a key then): the next
    // handler decides. Every other event ends the process once the handlers return.
    if (event != CTRL_C_EVENT) give_back();
    return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    give_back();
    return previous_filter ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void give_back_at_exit() { give_back(); }

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

TerminalSize console_size(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return {};
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (rows <= 0 || columns <= 0) return {};
    return {rows, columns};
}

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
    if (session_open) throw std::logic_error("a terminal session is open already");
    session_open = true;
    state.input = handle_of(input_fd);
    state.output = handle_of(output_fd);
    state.output_fd = output_fd;
    state.entered = false;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    previous_filter = SetUnhandledExceptionFilter(on_crash);
    static const bool exit_hook_registered = std::atexit(give_back_at_exit) == 0;
    (void)exit_hook_registered;
}

TerminalSession::~TerminalSession() {
    leave();
    SetUnhandledExceptionFilter(previous_filter);
    SetConsoleCtrlHandler(on_console_event, FALSE);
    session_open = false;
}

void TerminalSession::enter() {
    const std::lock_guard<std::recursive_mutex> lock(state.switching);
    if (state.entered) return;
    DWORD input_modes = 0;
    DWORD output_modes = 0;
    if (!GetConsoleMode(state.input, &input_modes) || !GetConsoleMode(state.output, &output_modes))
        throw std::runtime_error(message(Message::terminal_modes_unread));
    state.found_input_modes = input_modes;
    state.found_output_modes = output_modes;
    state.found_output_code_page = GetConsoleOutputCP();
    // A console without virtual-terminal processing (before Windows 10) cannot show the screen.
    if (!SetConsoleMode(state.output, output_modes | kScreenOutputOn)) {
        throw std::runtime_error(message(Message::terminal_not_set_up));
    }
    if (!SetConsoleMode(state.input, (input_modes & ~kRawInputOff) | kRawInputOn)) {
        SetConsoleMode(state.output, output_modes);
        throw std::runtime_error(message(Message::terminal_not_set_up));
    }
    SetConsoleOutputCP(CP_UTF8);
    [[maybe_unused]] const int error = write_all(output_fd_, kEnterScreen);
    state.drawn_size = console_size(state.output);
    state.entered = true;
}

void TerminalSession::leave() { give_back(); }

bool TerminalSession::entered() const { return state.entered; }

// The console has no signal for a resize: a wait looks at the size instead (its input events
// wake it when the size changes), so nothing needs waking.
int TerminalSession::wake_fd() const { return -1; }

bool TerminalSession::take_redraw_request() {
    const TerminalSize now = console_size(state.output);
    if (now == state.drawn_size) return false;
    state.drawn_size = now;
    return true;
}

TerminalSize TerminalSession::size() const { return console_size(state.output); }

}  // namespace kalendici::platform
