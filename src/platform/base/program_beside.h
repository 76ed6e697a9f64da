// The programs of the package are installed side by side: one starts another by its own place,
// never by a search of PATH.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// The program `name` in the directory of the running program (name.exe on Windows); `error`
// says why there is none.
std::filesystem::path program_beside(std::string_view name, std::error_code& error);

// Replaces this process with `program`, run in `directory` with `arguments` (its own name
// first). Returns only when that cannot be done, with the system's reason.
std::error_code run_instead(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory);

}  // namespace kalendici::platform
