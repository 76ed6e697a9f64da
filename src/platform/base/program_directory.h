// Where this program's own file lies: the programs and files installed beside it are found
// there, never by a search of PATH.
#pragma once

#include <filesystem>
#include <system_error>

namespace kalendici::platform {

// The directory of the running program's file; empty, with `error` set, when the system does
// not say.
std::filesystem::path program_directory(std::error_code& error);

}  // namespace kalendici::platform
