// Taking over the terminal and giving it back exactly as it was found: the terminal modes
// (termios), the alternate screen, the keypad and cursor keys, bracketed paste, mouse reports,
// the cursor and the colours. Given back on every way out: leave(), destruction, exit(), a terminating signal
// (SIGTERM, SIGHUP, SIGQUIT, SIGINT and every other one whose default ends the process) and a
// crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL...), after which the process dies of that
// signal; and around a stop (SIGTSTP), after which SIGCONT takes the terminal again and asks
// for a full redraw.
#pragma once

#include <string_view>

#include "platform/terminal/terminal_renderer.h"

namespace kalendici::platform {

// What entering writes: the alternate screen, cursor keys and keypad in application mode,
// bracketed paste, and reports of the mouse's presses, releases and wheel (1000) in the SGR form
// (1006). Only those: no motion (1002, 1003) and nothing that claims Shift, so that a drag with
// Shift held stays the terminal's own selection, as terminals keep it.
inline constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?1h\x1b=\x1b[?2004h\x1b[?1000h\x1b[?1006h";
// What leaving writes. CAN first ends any sequence a signal may have cut short; the screen is
// cleared before the switch for terminals without an alternate screen (the Linux console),
// which would keep the program's screen under the shell's prompt; the main screen and the
// visible cursor come last.
inline constexpr std::string_view kLeaveScreen =
    "\x18\x1b[0m\x1b[H\x1b[2J\x1b[?1006l\x1b[?1000l\x1b[?2004l\x1b[?1l\x1b>\x1b[?1049l\x1b[?25h";

// One session at a time: it owns the process's signal handlers while it lives.
class TerminalSession {
public:
    // Signals the process ignores stay ignored.
    TerminalSession(int input_fd, int output_fd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Saves the modes in force and puts the terminal in raw mode (no echo, no line editing, no
    // signal keys so that Ctrl+C is a key, no flow control, no translation of CR or output).
    void enter();
    void leave();
    bool entered() const;

    // True once after the screen has to be drawn again from nothing: the terminal was resized,
    // or the program was continued after a stop.
    bool take_redraw_request();
    // Readable whenever a redraw has been requested since the last take_redraw_request(): a
    // wait polls it beside its input.
    int wake_fd() const;
    // The terminal's size; 80×25 when it does not say.
    TerminalSize size() const;

private:
    int input_fd_;
    int output_fd_;
};

}  // namespace kalendici::platform
