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
// How long a bracketed paste may pause before it counts as ended without its end marker. A
// terminal writes a paste whole, and a link that splits it (ssh, a serial line) keeps its
// pieces far closer than this; a person who finds the keys dead after a paste cut short (a
// terminal or multiplexer that lost the marker, a file with a stray start marker shown with
// cat) takes longer than this to try again, and then the keys count.
inline constexpr std::chrono::milliseconds kPasteTimeout{500};
// How long the release of a mouse button, whose press ended the program, may take to come in
// before the terminal is given back: a person lets go within this, and a link that slows the
// report down (ssh) within a little more than its round trip.
inline constexpr std::chrono::milliseconds kReleaseTimeout{500};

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
    // Gives the terminal back, on the way out or for plain lines.
    void leave_screen();
    void draw(const ScreenModel& screen);
    // A resize or a continue after a stop asked for the whole screen again.
    void redraw_if_requested();
    // When the decoder gives up waiting for the rest of an unfinished sequence or paste;
    // nothing when it waits for nothing.
    std::optional<Clock::time_point> decoder_deadline() const;

    TerminalSession session_;
    TerminalRenderer renderer_;
    KeyDecoder decoder_;
    // When the last bytes came from the terminal.
    Clock::time_point last_input_{};
    PlainCharsetOnDemand plain_charset_;
};

}  // namespace kalendici::platform
