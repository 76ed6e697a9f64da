#include "platform/terminal/terminal_console.h"

#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

constexpr std::string_view kBell = "\a";

}  // namespace

TerminalConsole::TerminalConsole(ColourDepth depth, GlyphRepertoire repertoire)
    : session_(kTerminalInput, kTerminalOutput), renderer_(depth, repertoire) {}

TerminalConsole::~TerminalConsole() { leave_screen(); }

void TerminalConsole::show(const ScreenModel& screen) {
    if (!session_.entered()) {
        // A run that never draws (the help, a failed start-up check) keeps the terminal as it is.
        if (screen.revision() == 0) return;
        enter_screen();
    }
    if (session_.take_redraw_request()) renderer_.invalidate();
    draw(screen);
}

void TerminalConsole::enter_screen() {
    session_.enter();
    renderer_.invalidate();
}

void TerminalConsole::leave_screen() {
    // A mouse button pressed (the click that ended the wait) is let go of later: its release is
    // read while the terminal still reports it, since once the reports are off a release
    // already on its way would reach the shell as typed text.
    if (session_.entered() && decoder_.button_held()) take_mouse_release(now() + kReleaseTimeout);
    session_.leave();
}

void TerminalConsole::draw(const ScreenModel& screen) {
    const std::string frame = renderer_.render(screen, session_.size());
    if (frame.empty()) return;
    // A terminal that takes no more output has gone away; its input closing ends the run.
    [[maybe_unused]] const int error = write_all(kTerminalOutput, frame);
}

void TerminalConsole::redraw_if_requested() {
    if (!session_.take_redraw_request() || !session_.entered()) return;
    renderer_.invalidate();
    draw(screen());
}

bool TerminalConsole::ready_for_input(std::optional<Clock::time_point> until) {
    if (session_.entered()) return true;
    // Keys are read in raw mode only; before the first frame they wait in the terminal.
    if (until && *until <= now()) return false;
    enter_screen();
    draw(screen());
    return true;
}

std::optional<Console::Clock::time_point> TerminalConsole::decoder_deadline() const {
    // A paste outlasts a sequence: inside it, even a sequence cut short waits as long.
    if (decoder_.pasting()) return last_input_ + kPasteTimeout;
    if (decoder_.waiting()) return last_input_ + kEscapeTimeout;
    return std::nullopt;
}

std::optional<Console::Clock::time_point> TerminalConsole::input_wake(std::optional<Clock::time_point> until) const {
    const std::optional<Clock::time_point> give_up = decoder_deadline();
    if (give_up && (!until || *give_up < *until)) return give_up;
    return until;
}

void TerminalConsole::sound(double, std::chrono::microseconds) {
    // A bell the terminal does not take is a tone not heard, as on a PC without a speaker.
    [[maybe_unused]] const int error = write_all(kTerminalOutput, kBell);
}

void TerminalConsole::write_plain(std::string_view line_end, std::string_view text) {
    // Plain lines belong on the main screen, in the modes the terminal was found in.
    leave_screen();
    write_plain_text(kTerminalOutput, plain_charset_.get(), line_end, text);
}

}  // namespace kalendici::platform
