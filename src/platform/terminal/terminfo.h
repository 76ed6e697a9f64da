// The number of colours a terminal's terminfo entry gives: its "colors" capability, read from
// the compiled entry where ncurses keeps it, in either of ncurses' two formats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kalendici::platform {

// The directories searched for entries, in ncurses' order: $TERMINFO, ~/.terminfo, each of
// $TERMINFO_DIRS (an empty one standing for the system's), then the system's own.
std::vector<std::filesystem::path> terminfo_directories();

// The "colors" of the entry for `term` in the first of `directories` that has one; nothing
// when no entry is found, the entry is damaged, or it does not say. A name that could lead out
// of a directory (a slash, a leading dot) is not looked up.
std::optional<std::int32_t> terminfo_colours(std::string_view term, std::span<const std::filesystem::path> directories);

// The "colors" held by a compiled entry's bytes; nothing when they are no entry or it does not
// say.
std::optional<std::int32_t> colours_of_terminfo_entry(std::span<const std::uint8_t> entry);

}  // namespace kalendici::platform
