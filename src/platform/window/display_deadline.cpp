#include "platform/window/display_deadline.h"

#include <cstdlib>
#include <utility>

namespace kalendici::platform {

DisplayDeadline::DisplayDeadline(std::chrono::milliseconds limit, std::string message, ErrorReport report)
    : keeper_([this, limit, message = std::move(message), report = std::move(report)] {
          std::unique_lock lock(mutex_);
          if (met_.wait_for(lock, limit, [this] { return is_met_; })) return;
          report(message);
          // Nothing is half done: the program waits in the display's library, the table
          // untouched, its lock let go with the process.
          std::_Exit(1);
      }) {}

DisplayDeadline::~DisplayDeadline() {
    {
        const std::lock_guard lock(mutex_);
        is_met_ = true;
    }
    met_.notify_one();
    keeper_.join();
}

}  // namespace kalendici::platform
