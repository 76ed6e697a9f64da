// Reading a compiled terminfo entry's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kalendici::platform {

// The bytes of a regular file of at most `largest` bytes; nothing for anything else (a
// directory, a FIFO that would never end, a file that is too large).
std::optional<std::vector<std::uint8_t>> read_terminfo_file(const std::filesystem::path& file, std::size_t largest);

}  // namespace kalendici::platform
