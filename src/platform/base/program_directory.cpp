/*
 * Takes the directory from the /proc/self/exe link; a failed read gives an empty path.
 */
#include "platform/base/program_directory.h"

namespace kalendici::platform {

std::filesystem::path program_directory(std::error_code& error) {
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace kalendici::platform
