#include <io.h>
#include <windows.h>

#include "platform/terminal/terminal_streams.h"

namespace kalendici::platform {

namespace {

// The C runtime's isatty() is true for any character device, NUL among them: only a handle
// that has console modes is the console.
bool is_console(int fd) {
    DWORD modes = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &modes) != 0;
}

}  // namespace

bool standard_streams_are_terminal() { return is_console(0) && is_console(1); }

}  // namespace kalendici::platform
