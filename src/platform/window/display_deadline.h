// A limit on how long the display may take to answer. Xlib waits for ever on an X server that
// takes the connection and never replies (a stopped server, a stale forwarded socket), inside
// SDL, where nothing can be given up or unwound; so the limit is kept by a thread of its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/pixel/png_snapshots.h"

namespace kalendici::platform {

// How long the display may take to answer a step of its setting up: its connection, or the
// window and its first frame. A local server needs milliseconds, one across a slow network a
// few hundred; a login waits for the reminder no longer than this before being told.
inline constexpr std::chrono::seconds kDisplayPatience{5};

class DisplayDeadline {
public:
    // Unless the object is gone before `limit` passes, `report` gets `message` and the process
    // ends with status 1 at once: the program is stuck in the display's library then.
    DisplayDeadline(std::chrono::milliseconds limit, std::string message, ErrorReport report);
    ~DisplayDeadline();
    DisplayDeadline(const DisplayDeadline&) = delete;
    DisplayDeadline& operator=(const DisplayDeadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable met_;
    bool is_met_ = false;
    std::thread keeper_;
};

}  // namespace kalendici::platform
