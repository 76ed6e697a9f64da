// Runs the independent dBASE programs that the tests compare the table file with.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kalendici::testing {

struct CommandResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

inline CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Debian's own Python, where its packages (python3-dbfread, python3-dbf) are installed; a
// python3 found first on the PATH may be another one.
inline std::string system_python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

inline bool python_has(const std::string& module) {
    return run_command(system_python() + " -c 'import " + module + "'").status == 0;
}

}  // namespace kalendici::testing
