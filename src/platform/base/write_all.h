// Writing a whole buffer to a file descriptor. Uses nothing but write(), so signal handlers
// may call it too.
#pragma once

#include <string_view>

namespace kalendici::platform {

// Answers 0 when every byte was written, else the errno value of the write that refused the
// rest (a closed terminal, a full disk). A caller that lets a failure pass says why.
[[nodiscard]] int write_all(int fd, std::string_view bytes);

}  // namespace kalendici::platform
