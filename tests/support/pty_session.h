// Runs a program on a pseudo-terminal as a shell with job control would: in its own process
// group, in the foreground, so that it can be stopped and continued. Everything it writes is
// kept and fed to an emulated terminal of the same size.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/emulated_terminal.h"

namespace kalendici::platform {

// A cooked terminal as a shell leaves it, with a few settings off the usual ones, so that only
// an exact restore of the modes looks the same afterwards.
termios shell_modes();

struct ProgramEnd {
    bool signalled = false;
    int value = 0;  // the exit status, or the signal that ended it
};

class PtySession {
public:
    // Runs the program in the current directory.
    PtySession(const std::string& program, const std::vector<std::string>& arguments,
               const termios& modes = shell_modes(), int rows = 25, int columns = 80);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // The terminal's modes as the program found them, and as it left them.
    const termios& modes_at_start() const { return modes_at_start_; }
    termios modes() const;
    const std::string& output() const { return output_; }
    const EmulatedTerminal& screen() const { return screen_; }

    // Reads output and watches the program until `done` holds or ten seconds pass; answers
    // whether it held.
    bool wait_until(const std::function<bool()>& done);
    // Waits until a row of the screen shows the text.
    bool wait_for_text(const std::string& text);
    void type(const std::string& bytes);
    // The first button pressed and let go at a cell, and a notch of the wheel, as the terminal
    // reports them: nothing while the program asks for no reports.
    void click(int row, int column);
    void wheel(int row, int column, bool up);
    // The bytes of the button pressed or let go, as the terminal makes them now, to be typed
    // at once or later (a slow link).
    std::string mouse_button(int row, int column, bool pressed) {
        return screen_.mouse_button(row, column, 1, pressed);
    }
    void send_signal(int signal_number);
    void resize(int rows, int columns);
    bool stopped() const { return stopped_; }
    int times_continued() const { return times_continued_; }
    // What was typed that the program left unread in the terminal, for the shell to read.
    std::string unread_input() const;
    // Waits for the end, then reads what is left of the output.
    std::optional<ProgramEnd> wait_end();

private:
    void read_available(int timeout_ms);
    bool read_output();

    termios modes_at_start_{};
    int master_ = -1;
    int slave_ = -1;
    int events_ = -1;
    pid_t keeper_ = -1;
    pid_t program_ = -1;
    bool stopped_ = false;
    int times_continued_ = 0;
    std::optional<ProgramEnd> end_;
    std::string output_;
    EmulatedTerminal screen_;
};

}  // namespace kalendici::platform
