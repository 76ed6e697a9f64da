#include <windows.h>

#include <cerrno>
#include <system_error>

#include "platform/base/windows_text.h"
#include "platform/pixel/picture_files.h"

namespace kalendici::platform {

std::filesystem::path temporary_beside(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(GetCurrentProcessId());
    return temporary;
}

std::FILE* create_picture_file(const std::filesystem::path& file, std::string& cause) {
    // The wide name opens any folder's file; "N": the file is not inherited by child processes.
    std::FILE* output = _wfopen(file.c_str(), L"wbN");
    if (!output) cause = std::generic_category().message(errno);
    return output;
}

std::string replace_picture_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Replaces the old picture in one step, and returns once the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    return system_error_text(GetLastError());
}

}  // namespace kalendici::platform
