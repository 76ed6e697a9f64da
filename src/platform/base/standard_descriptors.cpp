#include "platform/base/standard_descriptors.h"

#include <fcntl.h>

#include <cerrno>

namespace kalendici::platform {

void open_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is this one: the lower ones are open.
        // Read-only: input there ends at once, and a write to output there fails with EBADF,
        // as on the closed descriptor, instead of vanishing.
        ::open("/dev/null", O_RDONLY);
    }
}

}  // namespace kalendici::platform
