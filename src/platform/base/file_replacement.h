// A file written whole and only then put in the place of the old one: the bytes go to a new
// file beside it, which is flushed to disk and renamed over it. Whatever happens meanwhile (a
// full disk, a kill, a crash), the name stands for the old file or for the whole new one.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kalendici::platform {

// A file that could not be written: the message names the file and the cause.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::filesystem::path& file, std::string cause);
    // The system's reason alone, for a caller that words the message its own way.
    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

class FileReplacement {
public:
    // Makes the new file beside `file`, under a name of its own. A `file` that is a symbolic
    // link is replaced where the link points, the link kept; an existing file's permissions
    // are kept. Where `file` is no regular file (a device such as /dev/null, a pipe), the bytes
    // are written to it as it is, nothing renamed. Throws FileWriteError.
    explicit FileReplacement(const std::filesystem::path& file);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // A new file that was never committed is removed: the old one stays as it was.
    ~FileReplacement();

    // Throws FileWriteError.
    void write(std::string_view bytes);
    // Flushes the new file to disk and renames it over the old one, then flushes the
    // directory's entry. Throws FileWriteError, and then the old file stays.
    void commit();

private:
    [[noreturn]] void fail(int error) const;

    std::filesystem::path file_;       // as it was named, for the messages
    std::filesystem::path target_;     // the file that is replaced: `file_` with its links followed
    std::filesystem::path temporary_;  // the new file; empty when the bytes go straight to the target
    int descriptor_ = -1;
};

// Flushes a directory's entries (after a rename or a new file): 0, or the error of the flush.
// A directory that cannot be opened, or a file system that cannot flush one, is left as it is.
[[nodiscard]] int sync_directory(const std::filesystem::path& directory);

}  // namespace kalendici::platform
