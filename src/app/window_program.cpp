/*
 * Replaces the running process with the window program that stands beside it. Control comes back
 * only when the lookup or the start fails; the fault is then printed and the answer is 1.
 */
#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/base/program_beside.h"

namespace kalendici::app {

namespace {

constexpr const char* kWindowProgram = "kalendic-gui";

}  // namespace

int start_window_program(char** argv) {
    std::error_code error;
    const std::filesystem::path program = platform::program_beside(kWindowProgram, error);
    if (!error) {
        const std::string path = program.string();
        // Points into `path`, which must therefore live until execv has been called.
        argv[0] = const_cast<char*>(path.c_str());
        execv(path.c_str(), argv);
    }
    const std::string fault = error ? error.message() : std::strerror(errno);
    // After a failed lookup there is no path to show, so the message gives the bare program name.
    platform::write_error_message(platform::message(platform::Message::window_program_not_started,
                                                    {error ? std::string(kWindowProgram) : program.string(), fault}));
    return 1;
}

}  // namespace kalendici::app
