// Windows: the table is opened by its wide name with every share allowed (FILE_SHARE_READ,
// WRITE and DELETE: other programs read and save it, and a pack can move its new file over it),
// and locked with LockFileEx (table_file_io_windows.cpp).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/base/windows_text.h"
#include "platform/table/table_lock.h"

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What a name that cannot be opened stands for, read without following a link.
bool has_attribute(const std::filesystem::path& file, DWORD attribute) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

bool is_read_only(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(file, &information) && (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

[[noreturn]] void refuse_open(const State& s, bool writing, DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            refuse(has_attribute(s.path, FILE_ATTRIBUTE_REPARSE_POINT) ? Message::table_dangling_link
                                                                       : Message::table_missing,
                   s.name);
        // Another program opened it letting nobody write it (or read it) meanwhile.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: refuse(Message::table_in_use, s.name);
        case ERROR_ACCESS_DENIED:
            if (has_attribute(s.path, FILE_ATTRIBUTE_DIRECTORY)) refuse(Message::table_not_regular, s.name);
            if (writing && has_attribute(s.path, FILE_ATTRIBUTE_READONLY)) refuse(Message::table_read_only, s.name);
            [[fallthrough]];
        case ERROR_WRITE_PROTECT:
            refuse(writing ? Message::table_not_writable : Message::table_not_readable, s.name,
                   errno_of_system_error(code));
        default: refuse(Message::table_not_opened, s.name, errno_of_system_error(code));
    }
}

}  // namespace

void open_locked(State& s) {
    const bool writing = s.access == TableAccess::read_write;
    for (int attempt = 0;; ++attempt) {
        const HANDLE opened = CreateFileW(s.path.c_str(), GENERIC_READ | (writing ? GENERIC_WRITE : 0), kShareAll,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE) refuse_open(s, writing, GetLastError());
        io::Descriptor fd(
            _open_osfhandle(reinterpret_cast<intptr_t>(opened), _O_BINARY | (writing ? _O_RDWR : _O_RDONLY)));
        if (!fd.valid()) {
            CloseHandle(opened);
            refuse(Message::table_not_opened, s.name, EMFILE);
        }
        // A device (CON, NUL, a serial port) or a pipe is no table.
        if (GetFileType(opened) != FILE_TYPE_DISK) refuse(Message::table_not_regular, s.name);
        // Refused for writing even where the system lets us (an administrator, or Wine's root).
        if (writing && is_read_only(opened)) refuse(Message::table_read_only, s.name);
        if (lock_and_hold(s, fd)) return;
        if (attempt == 10) refuse(Message::table_in_use, s.name);
    }
}

}  // namespace kalendici::platform::table_engine
