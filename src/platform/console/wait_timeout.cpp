/*
 * Computes a wait from the time left on the console's clock: 0 once the deadline has passed, 1 for
 * 0.4 ms left.
 */
#include "platform/console/wait_timeout.h"

#include <algorithm>

namespace kalendici::platform {

int wait_timeout_ms(std::optional<Console::Clock::time_point> until) {
    if (!until) return -1;
    const auto left = *until - Console::Clock::now();
    if (left <= Console::Clock::duration::zero()) return 0;
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // Capped before the narrowing, so a distant deadline still fits an int.
    return static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, 60'000));
}

}  // namespace kalendici::platform
