#include <windows.h>

#include <memory>

#include "platform/terminal/terminfo_file.h"

namespace kalendici::platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> read_terminfo_file(const std::filesystem::path& file, std::size_t largest) {
    // A terminfo directory on Windows is one that TERMINFO or HOME names (an MSYS2 or Cygwin
    // terminal's); the name is wide, the file only ever read.
    const HANDLE opened =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::unique_ptr<void, HandleCloser> handle(opened);
    LARGE_INTEGER size{};
    // Only a file on a disk: a pipe or a device in the entry's place is never waited on.
    if (GetFileType(opened) != FILE_TYPE_DISK || !GetFileSizeEx(opened, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > largest)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() &&
        (!ReadFile(opened, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()))
        return std::nullopt;
    return bytes;
}

}  // namespace kalendici::platform
