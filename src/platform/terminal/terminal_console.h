// The console on a POSIX terminal: the model drawn with escape sequences (only the cells that
// changed, one write per frame), keys read from standard input and decoded, the terminal taken
// over at the first frame that shows something and given back on every way out.
#pragma once

#include <chrono>
#include <optional>

#include "platform/base/plain_text.h"
#include "platform/console/console.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_session.h"

namespace kalendici::platform {

// How long the bytes after an Esc may take to tell a sequence from a lone Esc.
inline constexpr std::chrono::milliseconds kEscapeTimeout{25};

class TerminalConsole : public Console {
public:
    // Standard input and output are the terminal; `depth` is a resolved depth.
    TerminalConsole(ColourDepth depth, GlyphRepertoire repertoire);
    ~TerminalConsole() override;

protected:
    void show(const ScreenModel& screen) override;
    bool read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) override;
    void discard_undecoded_input() override { decoder_.discard(); }
    Clock::time_point now() override { return Clock::now(); }
    void sleep_until(Clock::time_point when) override;
    void sound(double frequency, std::chrono::microseconds duration) override;
    void write_plain(std::string_view line_end, std::string_view text) override;

private:
    void enter_screen();
    void draw(const ScreenModel& screen);
    // A resize or a continue after a stop asked for the whole screen again.
    void redraw_if_requested();

    TerminalSession session_;
    TerminalRenderer renderer_;
    KeyDecoder decoder_;
    // When the unfinished sequence in the decoder gives up waiting for its rest.
    Clock::time_point escape_deadline_{};
    PlainCharset plain_charset_;
};

}  // namespace kalendici::platform
