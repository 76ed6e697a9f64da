/*
 * Points descriptor 2 at /dev/null for the object's lifetime, keeping a duplicate to put back.
 */
#include "platform/window/quiet_standard_error.h"

#include <fcntl.h>
#include <unistd.h>

namespace kalendici::platform {

QuietStandardError::QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved duplicate nothing is redirected, as it could not be undone.
    if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
    if (null_device >= 0) close(null_device);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace kalendici::platform
