// A tmux server of the test's own, on a socket of its own, holding one 80x25 pane that runs a
// shell command: a real terminal emulator that a test types into and reads back. tmux and the
// pane run in a UTF-8 locale, whatever the test was started with: the screens' letters and
// frames are UTF-8. Each tmux command must succeed; the test fails where one does not.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/peer_programs.h"

namespace kalendici::testing {

class TmuxPane {
public:
    // `command` is run by the shell; it may hold single quotes but no double quotes.
    explicit TmuxPane(const std::string& command)
        : tmux_("env LC_ALL=C.UTF-8 tmux -f /dev/null -L kalendici-pane-" + std::to_string(::getpid()) + " ") {
        const CommandResult started = tmux("new-session -d -s pane -x 80 -y 25 \"" + command + "\"");
        started_ = started.status == 0;
        start_output_ = started.output;
    }
    // The server is gone already when the pane's command ended and took the last session, or
    // is going while kill-server connects (tmux then says it exited unexpectedly).
    ~TmuxPane() {
        const CommandResult killed = tmux("kill-server");
        EXPECT_TRUE(killed.status == 0 || killed.output.find("no server running") != std::string::npos ||
                    killed.output.find("server exited unexpectedly") != std::string::npos)
            << killed.output;
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool started() const { return started_; }
    // What tmux said when the pane could not be started.
    const std::string& start_output() const { return start_output_; }

    // Keys in tmux's notation: text, or names such as Enter, Escape, Right, Home.
    void send(const std::string& keys) const { checked("send-keys -t pane " + keys); }
    // The pane's rows as text, each ending in a new line; with `escapes`, the attributes too,
    // as SGR sequences.
    std::string capture(bool escapes = false) const {
        return checked(std::string("capture-pane -p ") + (escapes ? "-e -N " : "") + "-t pane");
    }
    // A text of tmux's formats about the pane, such as "#{cursor_x}", without its line end.
    std::string display(const std::string& format) const {
        std::string text = checked("display-message -p -t pane '" + format + "'");
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }
    // True once the pane's command has ended.
    bool ended() const {
        const CommandResult session = tmux("has-session -t pane");
        EXPECT_TRUE(session.status == 0 || session.status == 1) << session.output;
        return session.status != 0;
    }

private:
    CommandResult tmux(const std::string& arguments) const { return run_command(tmux_ + arguments); }
    // What the command wrote; the test fails when it did not succeed.
    std::string checked(const std::string& arguments) const {
        const CommandResult result = tmux(arguments);
        EXPECT_EQ(result.status, 0) << "tmux " << arguments << ": " << result.output;
        return result.output;
    }

    std::string tmux_;
    bool started_ = false;
    std::string start_output_;
};

}  // namespace kalendici::testing
