// Writing a whole buffer to a file descriptor. Uses nothing but write(), so signal handlers
// may call it too.
#pragma once

#include <string_view>

namespace kalendici::platform {

// False when the descriptor refused the rest (a closed terminal, a full disk).
bool write_all(int fd, std::string_view bytes);

}  // namespace kalendici::platform
