// Running another program of this system's, the one installed beside this program.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kalendici::platform {

// The program could not be started: what() is the system's reason, program() the program as
// far as it was found (its path, or only its name when this program's own place is unknown).
class ProgramStartError : public std::runtime_error {
public:
    ProgramStartError(std::string program, const std::string& reason)
        : std::runtime_error(reason), program_(std::move(program)) {}
    const std::string& program() const { return program_; }

private:
    std::string program_;
};

// Runs `name` from this program's own directory with this program's arguments (argv[0] becomes
// its path) and answers its exit status. On POSIX the program replaces this process, so the
// call returns only by throwing; on Windows it is started with the arguments exactly as this
// program received them and waited for. Throws ProgramStartError when it cannot be started.
int run_program_beside(std::string_view name, char** argv);

}  // namespace kalendici::platform
