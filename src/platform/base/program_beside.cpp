#include "platform/base/program_beside.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/base/program_directory.h"

namespace kalendici::platform {

int run_program_beside(std::string_view name, char** argv) {
    std::error_code error;
    const std::filesystem::path directory = program_directory(error);
    if (error) throw ProgramStartError(std::string(name), error.message());
    const std::string path = (directory / name).string();
    argv[0] = const_cast<char*>(path.c_str());
    execv(path.c_str(), argv);
    throw ProgramStartError(path, std::strerror(errno));
}

}  // namespace kalendici::platform
