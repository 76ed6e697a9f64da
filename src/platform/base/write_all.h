// Writing a whole buffer to a file descriptor, the one way every layer writes. write_all uses
// nothing but write() and pwrite(), so signal handlers may call it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kalendici::platform {

// Answers 0 when every byte was written, else the errno value of the write that refused the
// rest (a closed terminal, a full disk; ENOSPC when a write took nothing). A caller that lets
// a failure pass says why.
[[nodiscard]] int write_all(int fd, std::string_view bytes);
// The same at `offset` in a file (pwrite): the descriptor's own position does not move.
[[nodiscard]] int write_all(int fd, const void* data, std::size_t size, std::uint64_t offset);
// Writes the bytes the user asked for to standard output (or what stands for it) whole, or
// throws std::system_error: output asked for and not given is a failure of the run.
void write_output(int fd, std::string_view bytes);

// Writes the line and a line end on standard error, straight to its descriptor (the program
// does not pay for setting up the C++ streams at start-up). A standard error that refuses it
// leaves nowhere to report that.
void report_on_standard_error(std::string_view line);

}  // namespace kalendici::platform
