#include <fcntl.h>
#include <io.h>

#include "platform/base/standard_descriptors.h"

namespace kalendici::platform {

void open_closed_standard_descriptors() {
    // A program started without a console or redirections (from a shortcut, by the task
    // scheduler) has no handle behind descriptors 0, 1 and 2: NUL takes their place.
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2) continue;
        const int null_device = _open("NUL", _O_RDWR | _O_BINARY | _O_NOINHERIT);
        if (null_device < 0 || null_device == fd) continue;
        _dup2(null_device, fd);
        _close(null_device);
    }
}

}  // namespace kalendici::platform
