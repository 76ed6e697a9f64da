// A mapped table whose file another program cuts short (truncate -s 100 while we hold it): the
// mapped pages past its new end are gone, and the next read of one raises SIGBUS, which would
// end the program there and then, without a word. A handler of that signal, for the mappings
// registered here, puts zero pages in place of the whole mapping (the read goes on and finds
// zeros) and marks it lost; the engine checks the mark at its next call and says that another
// program changed the table, writing nothing. Any other SIGBUS is left to the action it had
// before, default or not.
//
// Chosen over reading every table into memory, which would cost the start a copy of a large
// table; and over asking the file's size before every read, which would cost each step of the
// list a system call.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kalendici::platform::bus_error_guard {

struct WatchedMapping {
    std::atomic<std::uintptr_t> base{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> lost{false};
};

// Watches a mapping, installing the handler where it is not in place; nullptr when every
// place is taken (a few tables at a time), and the mapping should then not be made.
WatchedMapping* watch(void* base, std::size_t length);
// The mapping moved or grew.
void move(WatchedMapping& watched, void* base, std::size_t length);
// Before the mapping is undone.
void unwatch(WatchedMapping& watched);

}  // namespace kalendici::platform::bus_error_guard
