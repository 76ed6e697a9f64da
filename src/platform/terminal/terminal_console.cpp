#include "platform/terminal/terminal_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"
#include "platform/console/wait_timeout.h"

namespace kalendici::platform {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;
constexpr std::string_view kBell = "\a";

}  // namespace

TerminalConsole::TerminalConsole(ColourDepth depth, GlyphRepertoire repertoire)
    : session_(kInput, kOutput), renderer_(depth, repertoire) {}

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
    // read here while the terminal still reports it, since once the reports are off a release
    // already on its way would reach the shell as typed text.
    const auto until = now() + kReleaseTimeout;
    std::deque<int> ignored;
    while (session_.entered() && decoder_.button_held() && now() < until) {
        pollfd input{kInput, POLLIN, 0};
        const int ready = poll(&input, 1, wait_timeout_ms(until));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (input.revents & POLLIN) == 0) break;
        std::array<char, 512> buffer;
        const ssize_t count = ::read(kInput, buffer.data(), buffer.size());
        if (count <= 0) break;
        decoder_.feed({buffer.data(), static_cast<std::size_t>(count)}, ignored);
    }
    session_.leave();
}

void TerminalConsole::draw(const ScreenModel& screen) {
    const std::string frame = renderer_.render(screen, session_.size());
    if (frame.empty()) return;
    // A terminal that takes no more output has gone away; its input closing ends the run.
    [[maybe_unused]] const int error = write_all(kOutput, frame);
}

void TerminalConsole::redraw_if_requested() {
    if (!session_.take_redraw_request() || !session_.entered()) return;
    renderer_.invalidate();
    draw(screen());
}

bool TerminalConsole::read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) {
    if (!session_.entered()) {
        // Keys are read in raw mode only; before the first frame they wait in the terminal.
        if (until && *until <= now()) return true;
        enter_screen();
        draw(screen());
    }
    const std::size_t keys_before = keys.size();
    for (;;) {
        redraw_if_requested();
        if (keys.size() > keys_before) return true;

        const std::optional<Clock::time_point> give_up = decoder_deadline();
        std::optional<Clock::time_point> wake = until;
        if (give_up && (!wake || *give_up < *wake)) wake = give_up;
        std::array<pollfd, 2> watched{{{kInput, POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}}};
        const int ready = poll(watched.data(), watched.size(), wait_timeout_ms(wake));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        const pollfd& input = watched[0];
        if (input.revents == 0) {
            if (watched[1].revents != 0) continue;
            // Only once no more bytes are there is an unfinished sequence or paste given up: a
            // program slowed down past the time-out still reads the rest that already came.
            if (give_up && now() >= *give_up) {
                decoder_.flush(keys);
                continue;
            }
            if (!until || now() < *until) continue;
            return true;
        }
        if (input.revents & POLLIN) {
            std::array<char, 512> buffer;
            const ssize_t count = ::read(kInput, buffer.data(), buffer.size());
            if (count > 0) {
                decoder_.feed({buffer.data(), static_cast<std::size_t>(count)}, keys);
                last_input_ = now();
                continue;
            }
            if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return false;  // end of input, or the terminal is gone
        }
        return false;  // hung up
    }
}

std::optional<Console::Clock::time_point> TerminalConsole::decoder_deadline() const {
    // A paste outlasts a sequence: inside it, even a sequence cut short waits as long.
    if (decoder_.pasting()) return last_input_ + kPasteTimeout;
    if (decoder_.waiting()) return last_input_ + kEscapeTimeout;
    return std::nullopt;
}

void TerminalConsole::sleep_until(Clock::time_point when) {
    for (;;) {
        redraw_if_requested();
        if (now() >= when) return;
        pollfd woken{session_.wake_fd(), POLLIN, 0};
        poll(&woken, 1, wait_timeout_ms(when));
    }
}

void TerminalConsole::sound(double, std::chrono::microseconds) {
    // A bell the terminal does not take is a tone not heard, as on a PC without a speaker.
    [[maybe_unused]] const int error = write_all(kOutput, kBell);
}

void TerminalConsole::write_plain(std::string_view line_end, std::string_view text) {
    // Plain lines belong on the main screen, in the modes the terminal was found in.
    leave_screen();
    write_plain_text(kOutput, plain_charset_.get(), line_end, text);
}

}  // namespace kalendici::platform
