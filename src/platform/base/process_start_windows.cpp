#include <csignal>

#include "platform/base/process_start.h"
#include "platform/base/standard_descriptors.h"

namespace kalendici::platform {

void prepare_process(InterruptSignal interrupt) {
    open_closed_standard_descriptors();
    // The C runtime turns the console's Ctrl+C into SIGINT; Windows has no file-size limit.
    if (interrupt == InterruptSignal::ignored) std::signal(SIGINT, SIG_IGN);
}

}  // namespace kalendici::platform
