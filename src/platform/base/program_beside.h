// The programs of the package are installed side by side: one starts another by its own place,
// never by a search of PATH.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kalendici::platform {

// The program `name` in the directory of the running program; `error` says why there is none.
std::filesystem::path program_beside(std::string_view name, std::error_code& error);

// Replaces this process with `program`, run in `directory` with `arguments` (its own name
// first). Returns only when that cannot be done, with the system's reason.
std::error_code run_instead(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory);

}  // namespace kalendici::platform
