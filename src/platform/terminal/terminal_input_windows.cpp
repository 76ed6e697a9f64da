// The terminal console's waits on the Windows console: its input handle is waited on, and its
// key events, which in virtual-terminal input mode carry the same bytes a POSIX terminal sends,
// go to the key decoder.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/windows_text.h"
#include "platform/console/wait_timeout.h"
#include "platform/terminal/terminal_console.h"

namespace kalendici::platform {

namespace {

// A change of the console's size is looked for at least this often, while nothing is typed.
constexpr int kSizeLookMs = 100;

int bounded_wait(std::optional<Console::Clock::time_point> until) {
    const int timeout = wait_timeout_ms(until);
    return timeout < 0 ? kSizeLookMs : std::min(timeout, kSizeLookMs);
}

// The characters of the key presses among the events, as UTF-8.
std::string typed_text(const INPUT_RECORD* records, DWORD count) {
    std::wstring typed;
    for (DWORD index = 0; index < count; ++index) {
        const INPUT_RECORD& record = records[index];
        if (record.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (!key.bKeyDown || key.uChar.UnicodeChar == 0) continue;
        typed.append(std::max<WORD>(key.wRepeatCount, 1), key.uChar.UnicodeChar);
    }
    return utf8_of_wide(typed);
}

}  // namespace

bool TerminalConsole::read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) {
    if (!ready_for_input(until)) return true;
    const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(kTerminalInput));
    const std::size_t keys_before = keys.size();
    for (;;) {
        redraw_if_requested();
        if (keys.size() > keys_before) return true;

        const std::optional<Clock::time_point> wake = input_wake(until);
        const DWORD ready = WaitForSingleObject(input, static_cast<DWORD>(bounded_wait(wake)));
        if (ready == WAIT_FAILED) return false;
        if (ready == WAIT_TIMEOUT) {
            // Only once no more bytes are there is an unfinished sequence or paste given up.
            if (const std::optional<Clock::time_point> give_up = decoder_deadline(); give_up && now() >= *give_up) {
                decoder_.flush(keys);
                continue;
            }
            if (!until || now() < *until) continue;
            return true;
        }
        std::array<INPUT_RECORD, 128> records{};
        DWORD count = 0;
        if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &count))
            return false;  // the console is gone
        const std::string bytes = typed_text(records.data(), count);
        if (bytes.empty()) continue;
        decoder_.feed(bytes, keys);
        last_input_ = now();
    }
}

void TerminalConsole::sleep_until(Clock::time_point when) {
    for (;;) {
        redraw_if_requested();
        if (now() >= when) return;
        // Keys typed meanwhile stay in the console's queue for a later read.
        Sleep(static_cast<DWORD>(bounded_wait(when)));
    }
}

void TerminalConsole::take_mouse_release(Clock::time_point until) {
    const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(kTerminalInput));
    std::deque<int> ignored;
    while (decoder_.button_held() && now() < until) {
        if (WaitForSingleObject(input, static_cast<DWORD>(bounded_wait(until))) != WAIT_OBJECT_0) continue;
        std::array<INPUT_RECORD, 128> records{};
        DWORD count = 0;
        if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &count)) return;
        decoder_.feed(typed_text(records.data(), count), ignored);
    }
}

}  // namespace kalendici::platform
