// The system's side of the standard font: where its files are (standard_font_candidates, in
// standard_font.h) and how one is opened, for POSIX and for Windows each in a file of its own.
#pragma once

#include <zlib.h>

#include <filesystem>

namespace kalendici::platform {

// The file opened for zlib's reading, which inflates a gzip-compressed file and reads a plain
// one unchanged; null, with errno set, when it cannot be opened.
gzFile open_font_file(const std::filesystem::path& file);

}  // namespace kalendici::platform
