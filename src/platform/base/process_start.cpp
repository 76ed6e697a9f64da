#include "platform/base/process_start.h"

#include <csignal>

#include "platform/base/standard_descriptors.h"

namespace kalendici::platform {

void prepare_process(InterruptSignal interrupt) {
    open_closed_standard_descriptors();
    if (interrupt == InterruptSignal::ignored) std::signal(SIGINT, SIG_IGN);
    // Under a file-size limit a write past it fails with EFBIG, and takes the same clean path as
    // a full disk, instead of the signal ending the program in the middle of a change.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kalendici::platform
