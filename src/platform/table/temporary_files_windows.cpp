// Windows: the new file is created with CREATE_NEW (never over an existing name) by its wide
// name, locked while it is written; a leftover is one whose writer's process has ended
// (OpenProcess) and that no live process holds locked.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <string>

#include "platform/base/windows_text.h"
#include "platform/table/table_state.h"
#include "platform/table/temporary_files.h"

namespace kalendici::platform::table_engine {

namespace io = table_file_io;

namespace {

std::wstring leftover_prefix(const std::filesystem::path& file) {
    return std::wstring(L".").append(file.filename().native()).append(L".new-");
}

// Whether the process whose id a new file's name holds may still be writing it: alive and not
// this one. A process that cannot be asked about (another user's) is taken to be alive.
bool writer_may_live(const std::wstring& name, std::size_t prefix_length) {
    const unsigned long writer = std::wcstoul(name.c_str() + prefix_length, nullptr, 10);
    if (writer == 0 || writer == GetCurrentProcessId()) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, writer);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    // Its exit code would not tell: a process may end with STILL_ACTIVE's value as its status.
    const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return alive;
}

// A leftover is removed only when no live process holds it: its writer locks it from the moment
// it is made until it has its name, and the check of the writer's process covers the moment
// between. It is removed through the handle that found it unlocked.
void remove_unless_held(const std::filesystem::path& file) {
    const HANDLE opened =
        CreateFileW(file.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return;
    const io::Descriptor fd(_open_osfhandle(reinterpret_cast<intptr_t>(opened), _O_BINARY | _O_RDONLY));
    if (!fd.valid()) {
        CloseHandle(opened);
        return;
    }
    int error = 0;
    if (io::take_lock(fd.get(), io::LockKind::exclusive, error) != io::LockResult::taken) return;
    FILE_DISPOSITION_INFO removed{};
    removed.DeleteFile = TRUE;
    SetFileInformationByHandle(opened, FileDispositionInfo, &removed, sizeof removed);
}

}  // namespace

io::Descriptor create_beside(const std::filesystem::path& file, mode_t, std::filesystem::path& created, int& error) {
    static std::atomic<unsigned> counter{0};
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
        std::wstring name = leftover_prefix(file);
        name.append(std::to_wstring(GetCurrentProcessId())).append(L"-").append(std::to_wstring(counter++));
        created = directory_of(file) / name;
        // Shared as the table is (FILE_SHARE_DELETE: it is moved into place while it is open), and
        // with no DELETE access of its own: a handle with it keeps out every program that does
        // not share DELETE, which is most, once the new file is the table.
        const HANDLE opened = CreateFileW(created.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE) {
            code = GetLastError();
            continue;
        }
        io::Descriptor fd(_open_osfhandle(reinterpret_cast<intptr_t>(opened), _O_BINARY | _O_RDWR));
        if (!fd.valid()) {
            CloseHandle(opened);
            DeleteFileW(created.c_str());
            error = EMFILE;
            return {};
        }
        // Held while it is written, so that another run does not take it for a leftover.
        int ignored = 0;
        io::take_lock(fd.get(), io::LockKind::exclusive, ignored);
        return fd;
    }
    error = errno_of_system_error(code);
    return {};
}

void remove_leftovers(const std::filesystem::path& file) {
    const std::wstring prefix = leftover_prefix(file);
    const std::filesystem::path directory = directory_of(file);
    // Only the names that begin as a new file's do: the directory may hold many other files, and
    // this runs at every open for writing.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((directory / (prefix + L"*")).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name.starts_with(prefix) && !writer_may_live(name, prefix.size())) remove_unless_held(directory / name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace kalendici::platform::table_engine
