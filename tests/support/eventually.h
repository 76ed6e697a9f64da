// Waiting for what another process does, for a generous bound.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace kalendici::testing {

// Waits until `condition` holds, looking every 20 ms for `patience` at most; answers whether it
// did.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace kalendici::testing
