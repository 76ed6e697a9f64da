/*
 * Keeps a fixed table of places for watched mappings, which the SIGBUS handler searches by the
 * faulting address. Claiming, moving and releasing a place can be interrupted by that handler, so
 * the fields are atomics and a base of 0 means "skip this one".
 */
#include "platform/table/bus_error_guard.h"

#include <signal.h>
#include <sys/mman.h>

#include <array>

namespace kalendici::platform::bus_error_guard {

namespace {

struct Place {
    std::atomic<bool> taken{false};
    WatchedMapping mapping;
};

std::array<Place, 16> places;
struct sigaction previous {};

void on_bus_error(int signal_number, siginfo_t* info, void*);

// Asks the system rather than a flag of its own, since on_bus_error() itself takes the handler
// out. Installing it twice would save it as its own predecessor in `previous`.
bool handler_in_place() {
    struct sigaction current {};
    return ::sigaction(SIGBUS, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
           current.sa_sigaction == on_bus_error;
}

void install_handler() {
    if (handler_in_place()) return;
    struct sigaction ours {};
    ours.sa_sigaction = on_bus_error;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGBUS, &ours, &previous);
}

void on_bus_error(int signal_number, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Place& place : places) {
        WatchedMapping& watched = place.mapping;
        const std::uintptr_t base = watched.base.load(std::memory_order_relaxed);
        // Unsigned subtraction tests both ends at once: with base 0x1000 and length 0x2000,
        // address 0x0FFF wraps to a huge number and 0x3000 gives 0x2000, both outside.
        if (!place.taken.load(std::memory_order_relaxed) || base == 0 ||
            address - base >= watched.length.load(std::memory_order_relaxed))
            continue;
        // MAP_FIXED keeps the address, so pointers into the mapping stay usable.
        if (::mmap(reinterpret_cast<void*>(base), watched.length.load(std::memory_order_relaxed),
                   PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        watched.lost.store(true, std::memory_order_relaxed);
        return;  // the read is made again, from the zero pages
    }
    // Not ours: the action it had before, now and from here on. A fault raises the signal
    // again as the instruction is made again; one sent by a process is sent again.
    ::sigaction(SIGBUS, &previous, nullptr);
    if (info->si_code <= 0) ::raise(signal_number);
}

}  // namespace

WatchedMapping* watch(void* base, std::size_t length) {
    for (Place& place : places) {
        if (place.taken.exchange(true)) continue;
        place.mapping.lost.store(false);
        move(place.mapping, base, length);
        install_handler();
        return &place.mapping;
    }
    return nullptr;
}

void move(WatchedMapping& watched, void* base, std::size_t length) {
    // Base goes to 0 first and is set last, so the handler does not pair one mapping's base with
    // another's length.
    watched.base.store(0);
    watched.length.store(length);
    watched.base.store(reinterpret_cast<std::uintptr_t>(base));
}

void unwatch(WatchedMapping& watched) {
    // Cleared before the place is given up, or it could wipe the base of the next owner.
    watched.base.store(0);
    for (Place& place : places)
        if (&place.mapping == &watched) place.taken.store(false);
}

}  // namespace kalendici::platform::bus_error_guard
