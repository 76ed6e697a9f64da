/*
 * Defaulted members leave saved_ at -1 and touch no descriptor.
 */
#include "platform/window/quiet_standard_error.h"

namespace kalendici::platform {

QuietStandardError::QuietStandardError() = default;

QuietStandardError::~QuietStandardError() = default;

}  // namespace kalendici::platform
