#include "platform/base/standard_descriptors.h"

#include <fcntl.h>

#include <cerrno>

namespace kalendici::platform {

void open_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is this one: the lower ones are open.
        ::open("/dev/null", O_RDWR);
    }
}

}  // namespace kalendici::platform
