// A file that is read from its start a piece at a time: the address books and spreadsheets that
// an import reads, whatever their size, in memory of one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace kalendici::platform {

// A file that could not be opened or read: the message names the file and the system's reason.
class InputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputFile {
public:
    // Opens the file to read. Throws InputFileError.
    explicit InputFile(const std::filesystem::path& file);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Up to `most` bytes into `into`; 0 at the end. Throws InputFileError.
    std::size_t read(char* into, std::size_t most);
    // Its size when it was opened; 0 for what has none (a pipe, a terminal).
    std::uint64_t size() const { return size_; }

private:
    std::filesystem::path file_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace kalendici::platform
