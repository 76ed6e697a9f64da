// The files the PNG pictures are written through: a new file beside the picture, then put in
// its place at once, so that a reader sees the old picture or the new one. POSIX and Windows
// each in a file of their own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace kalendici::platform {

// Beside the picture, so that the replacement stays within one file system; the process id
// keeps two programs writing the same picture apart.
std::filesystem::path temporary_beside(const std::filesystem::path& file);

// The file created (or emptied) for writing in binary; null, with the system's reason in
// `cause`, when it cannot be.
std::FILE* create_picture_file(const std::filesystem::path& file, std::string& cause);

// Puts the written file `from` in the place of `to`, replacing it; empty on success, else the
// system's reason.
std::string replace_picture_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kalendici::platform
