#include "platform/base/program_beside.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>  // after windows.h, whose types it uses
// clang-format on

#include <direct.h>
#include <process.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/program_directory.h"
#include "platform/base/windows_text.h"

namespace kalendici::platform {

namespace {

// One argument as the C runtime's and CommandLineToArgvW's parsing reads it back unchanged:
// quoted when it holds a blank or a quote or is empty, each quote escaped, and the
// backslashes before a quote (or before the closing quote) doubled.
void append_quoted(std::wstring& line, std::wstring_view argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

struct LocalFreeDeleter {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

}  // namespace

std::filesystem::path program_beside(std::string_view name, std::error_code& error) {
    const std::filesystem::path directory = program_directory(error);
    if (error) return {};
    return directory / (std::string(name) + ".exe");
}

int run_program_beside(std::string_view name, char**) {
    std::error_code error;
    const std::filesystem::path program = program_beside(name, error);
    if (error) throw ProgramStartError(std::string(name), error.message());
    // The arguments as the system holds them, in UTF-16: nothing is lost to a code page.
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreeDeleter> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::wstring line;
    append_quoted(line, program.native());
    for (int index = 1; arguments && index < count; ++index) append_quoted(line, arguments.get()[index]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    // The program is named on its own, so that no search and no reading of the line decides
    // which program runs.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw ProgramStartError(program.string(), system_error_text(GetLastError()));
    const std::unique_ptr<void, HandleCloser> process(started.hProcess);
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
}

std::error_code run_instead(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory) {
    if (_wchdir(directory.c_str()) != 0) return {errno, std::generic_category()};
    std::vector<std::wstring> wide;
    wide.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        std::wstring quoted;
        append_quoted(quoted, wide_of_utf8(argument));
        wide.push_back(std::move(quoted));
    }
    std::vector<const wchar_t*> argv;
    for (const std::wstring& argument : wide) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    // The C runtime joins the arguments with blanks as they are: each is quoted as Windows
    // reads it back.
    _wexecv(program.c_str(), argv.data());
    return {errno, std::generic_category()};
}

}  // namespace kalendici::platform
