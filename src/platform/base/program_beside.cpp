#include "platform/base/program_beside.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/program_directory.h"

namespace kalendici::platform {

std::filesystem::path program_beside(std::string_view name, std::error_code& error) {
    const std::filesystem::path directory = program_directory(error);
    if (error) return {};
    return directory / name;
}

int run_program_beside(std::string_view name, char** argv) {
    std::error_code error;
    const std::filesystem::path program = program_beside(name, error);
    if (error) throw ProgramStartError(std::string(name), error.message());
    const std::string path = program.string();
    argv[0] = const_cast<char*>(path.c_str());
    execv(path.c_str(), argv);
    throw ProgramStartError(path, std::strerror(errno));
}

std::error_code run_instead(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (::chdir(directory.c_str()) != 0) return {errno, std::system_category()};
    ::execv(program.c_str(), argv.data());
    return {errno, std::system_category()};
}

}  // namespace kalendici::platform
