// The terminal console's waits on POSIX: poll() on the terminal and on the session's wake-up
// pipe.
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/console/wait_timeout.h"
#include "platform/terminal/terminal_console.h"

namespace kalendici::platform {

bool TerminalConsole::read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) {
    if (!ready_for_input(until)) return true;
    const std::size_t keys_before = keys.size();
    for (;;) {
        redraw_if_requested();
        if (keys.size() > keys_before) return true;

        const std::optional<Clock::time_point> wake = input_wake(until);
        std::array<pollfd, 2> watched{{{kTerminalInput, POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}}};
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
            if (const std::optional<Clock::time_point> give_up = decoder_deadline(); give_up && now() >= *give_up) {
                decoder_.flush(keys);
                continue;
            }
            if (!until || now() < *until) continue;
            return true;
        }
        if (input.revents & POLLIN) {
            std::array<char, 512> buffer;
            const ssize_t count = ::read(kTerminalInput, buffer.data(), buffer.size());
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

void TerminalConsole::sleep_until(Clock::time_point when) {
    for (;;) {
        redraw_if_requested();
        if (now() >= when) return;
        pollfd woken{session_.wake_fd(), POLLIN, 0};
        poll(&woken, 1, wait_timeout_ms(when));
    }
}

void TerminalConsole::take_mouse_release(Clock::time_point until) {
    std::deque<int> ignored;
    while (decoder_.button_held() && now() < until) {
        pollfd input{kTerminalInput, POLLIN, 0};
        const int ready = poll(&input, 1, wait_timeout_ms(until));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (input.revents & POLLIN) == 0) return;
        std::array<char, 512> buffer;
        const ssize_t count = ::read(kTerminalInput, buffer.data(), buffer.size());
        if (count <= 0) return;
        decoder_.feed({buffer.data(), static_cast<std::size_t>(count)}, ignored);
    }
}

}  // namespace kalendici::platform
