/*
 * Converts between UTF-8 and the UTF-16 of the Windows calls, and turns Windows error codes into
 * message text or errno values. The message text passes through utf8_of_wide, so that callers
 * handle UTF-8 alone.
 */
#include "platform/base/windows_text.h"

#include <windows.h>

#include <cerrno>

namespace kalendici::platform {

std::wstring wide_of_utf8(std::string_view text) {
    // The system call fails on a length of zero, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures, the second fills. With an explicit size no terminating null is
    // counted, and with flags 0 malformed bytes become U+FFFD instead of failing the call.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8_of_wide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string system_error_text(unsigned long code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a buffer's address in `text`, hence the cast;
    // LocalFree must release it. IGNORE_INSERTS leaves marks such as %1 alone, as no values are
    // passed for them.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return "Windows error " + std::to_string(code);
    std::wstring_view view(text, length);
    // System messages end in a full stop and a line end: "Access is denied.\r\n" becomes "Access
    // is denied", fit to stand inside a longer message.
    while (!view.empty() &&
           (view.back() == L'\n' || view.back() == L'\r' || view.back() == L' ' || view.back() == L'.'))
        view.remove_suffix(1);
    // Copied before LocalFree, since the view points into the system's buffer.
    std::string utf8 = utf8_of_wide(view);
    LocalFree(text);
    return utf8;
}

// Never gives 0, not even for code 0, so write_console can keep 0 for success.
int errno_of_system_error(unsigned long code) {
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        case ERROR_ACCESS_DENIED:
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION: return EACCES;
        case ERROR_INVALID_HANDLE: return EBADF;
        case ERROR_FILE_TOO_LARGE: return EFBIG;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_INVALID_PARAMETER: return EINVAL;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        default: return EIO;
    }
}

}  // namespace kalendici::platform
