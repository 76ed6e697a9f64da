// Windows: the new file is created beside the old one with CreateFileW (never over an existing
// name), flushed with FlushFileBuffers and moved over the old one with MoveFileExW, which
// returns once the move is on the disk. Links are followed by the system's own final path.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/file_replacement.h"
#include "platform/base/messages.h"
#include "platform/base/windows_text.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The old file's attributes the new one takes (read-only is left out: the move over a
// read-only file fails, and says so).
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

[[noreturn]] void fail_with(const std::filesystem::path& file, DWORD error) {
    throw FileWriteError(file, system_error_text(error));
}

// The path the system reaches through `file`, its links followed.
std::filesystem::path final_path(HANDLE file, const std::filesystem::path& named) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) return named;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// A C runtime descriptor that owns `handle`, so that write_all writes through it.
int descriptor_of(HANDLE handle) {
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    if (descriptor < 0) CloseHandle(handle);
    return descriptor;
}

}  // namespace

FileWriteError::FileWriteError(const std::filesystem::path& file, std::string cause)
    : std::runtime_error(message(Message::output_file_not_written, {file.string(), cause})), cause_(std::move(cause)) {}

FileReplacement::FileReplacement(const std::filesystem::path& file) : file_(file), target_(file) {
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (const Handle existing(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        existing.get() != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing.get()) != FILE_TYPE_DISK) {
            // A device (NUL, CON) or a pipe: the bytes go into it as it is.
            const HANDLE opened = CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (opened == INVALID_HANDLE_VALUE) fail_with(file_, GetLastError());
            descriptor_ = descriptor_of(opened);
            if (descriptor_ < 0) fail(errno);
            return;
        }
        target_ = final_path(existing.get(), file);
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(existing.get(), &information))
            attributes = (information.dwFileAttributes & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL;
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        fail_with(file_, error);
    }
    // Beside the target, so that the move stays within one volume; the process id and a count
    // keep two writers apart. CREATE_NEW never opens a file that is there already.
    static unsigned counter = 0;
    const std::filesystem::path directory = target_.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = L".";
        name.append(target_.filename().native()).append(L".new-").append(std::to_wstring(GetCurrentProcessId()));
        name.append(L"-").append(std::to_wstring(counter++));
        temporary_ = directory / name;
        const HANDLE created =
            CreateFileW(temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, attributes, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            descriptor_ = descriptor_of(created);
            if (descriptor_ >= 0) return;
            const int error = errno;
            DeleteFileW(temporary_.c_str());
            temporary_.clear();
            fail(error);
        }
        if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS) {
            temporary_.clear();
            fail_with(file_, error);
        }
    }
    temporary_.clear();
    fail_with(file_, ERROR_FILE_EXISTS);
}

FileReplacement::~FileReplacement() {
    if (descriptor_ >= 0) _close(descriptor_);
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
}

void FileReplacement::fail(int error) const { throw FileWriteError(file_, std::strerror(error)); }

void FileReplacement::write(std::string_view bytes) {
    if (const int error = write_all(descriptor_, bytes); error != 0) fail(error);
}

void FileReplacement::commit() {
    if (temporary_.empty()) {
        const int closed = _close(descriptor_);
        descriptor_ = -1;
        if (closed != 0) fail(errno);
        return;
    }
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_)))) fail_with(file_, GetLastError());
    const int closed = _close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) fail(errno);
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail_with(file_, GetLastError());
    temporary_.clear();
}

// The move is written through: its directory entry is on the disk when MoveFileExW returns.
int sync_directory(const std::filesystem::path&) { return 0; }

}  // namespace kalendici::platform
