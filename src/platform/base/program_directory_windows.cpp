#include <windows.h>

#include <string>

#include "platform/base/program_directory.h"

namespace kalendici::platform {

std::filesystem::path program_directory(std::error_code& error) {
    error.clear();
    // Paths may be longer than MAX_PATH: the buffer grows until the whole name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            error.assign(static_cast<int>(GetLastError()), std::system_category());
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace kalendici::platform
