// A line on standard error that tells how far a long run has come, written over itself and
// erased at the end; only where standard error is a terminal, so that a log or a pipe never
// gets it.
#pragma once

#include <string>
#include <string_view>

namespace kalendici::platform {

class ProgressLine {
public:
    ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { erase(); }

    // Whether the line is shown at all: standard error is a terminal.
    bool shown() const { return terminal_; }
    // The line's new text (UTF-8, one line), in place of the old.
    void show(std::string_view text);
    // Takes the line away, the cursor back at the start of its row.
    void erase();

private:
    bool terminal_ = false;
    bool showing_ = false;
};

}  // namespace kalendici::platform
