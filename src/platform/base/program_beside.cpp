/*
 * Finds programs beside the running one through the /proc/self/exe link, and replaces the process
 * by execv.
 */
#include "platform/base/program_beside.h"

#include <unistd.h>

#include <cerrno>

namespace kalendici::platform {

std::filesystem::path program_beside(std::string_view name, std::error_code& error) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path() / name;
}

std::error_code run_instead(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers borrow from `arguments`; execv does not write through them, so the const_cast
    // is sound.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The directory changes first, so a relative `program` is looked up from `directory`.
    if (::chdir(directory.c_str()) != 0) return {errno, std::system_category()};
    ::execv(program.c_str(), argv.data());
    return {errno, std::system_category()};
}

}  // namespace kalendici::platform
