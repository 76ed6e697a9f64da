#include "app/window_program.h"

#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/base/program_beside.h"

namespace kalendici::app {

namespace {

constexpr const char* kWindowProgram = "kalendic-gui";

}  // namespace

int start_window_program(char** argv) {
    // By this program's own place, never by a search of PATH: the two are built and installed
    // side by side.
    try {
        return platform::run_program_beside(kWindowProgram, argv);
    } catch (const platform::ProgramStartError& error) {
        platform::write_error_message(
            platform::message(platform::Message::window_program_not_started, {error.program(), error.what()}));
        return 1;
    }
}

}  // namespace kalendici::app
