// Text between the Windows API and the program: the API speaks UTF-16, the program UTF-8.
// Windows builds only.
#pragma once

#include <string>
#include <string_view>

namespace kalendici::platform {

// UTF-8 as UTF-16; a byte that begins no UTF-8 character becomes U+FFFD.
std::wstring wide_of_utf8(std::string_view text);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_of_wide(std::wstring_view text);

// The system's own text for an error code of GetLastError(), in UTF-8, without a line end.
std::string system_error_text(unsigned long code);
// The errno value that stands for an error code of GetLastError() where the program's
// interfaces answer errno values (a full disk is ENOSPC, a closed pipe EPIPE, a file locked or
// shared against us EACCES; EIO for a fault of the device and whatever has no errno of its own).
int errno_of_system_error(unsigned long code);

}  // namespace kalendici::platform
