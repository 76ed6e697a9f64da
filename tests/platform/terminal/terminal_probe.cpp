// A small program for the terminal tests: opens the console the standard streams call for,
// draws "READY" and the code of the last key, and reacts to a few keys: q ends normally, e
// ends with an engine error, x calls exit(4) past every destructor, a aborts. Signals come
// from the test.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/console_factory.h"
#include "platform/console/input_closed.h"

namespace {

using kalendici::platform::Console;

void draw_last_key(Console& console, int key) {
    char text[16];
    std::snprintf(text, sizeof text, "KEY %03d", key);
    console.screen().write(4, 10, text, 0x1F);
}

int run(Console& console) {
    auto& screen = console.screen();
    screen.set_blink_mode(false);
    screen.set_cursor_visible(false);
    screen.fill(0x17);
    screen.write(2, 10, "READY", 0x1F);
    draw_last_key(console, 0);
    // The first wait is the reminder's: at most 12 seconds; then for ever, as the entry mode.
    for (double limit = 12;; limit = 0) {
        const int key = console.wait_key(limit);
        if (key == 'q') return 0;
        if (key == 'e') throw std::runtime_error("the table cannot be written");
        if (key == 'x') std::exit(4);
        if (key == 'a') std::abort();
        draw_last_key(console, key);
    }
}

}  // namespace

int main() {
    std::string engine_error;
    int status = 0;
    {
        const auto console = kalendici::app::open_console({});
        try {
            status = run(*console);
        } catch (const kalendici::platform::InputClosed&) {
        } catch (const std::exception& error) {
            engine_error = error.what();
            status = 1;
        }
    }
    if (!engine_error.empty()) std::cerr << "terminal_probe: " << engine_error << '\n';
    return status;
}
