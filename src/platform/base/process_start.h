// What the process sets up before anything else: safe standard descriptors, the interrupt
// signal as the program wants it, and the file-size limit kept from ending it in the middle of
// a change.
#pragma once

namespace kalendici::platform {

// What the interrupt signal (Ctrl+C in a terminal, SIGINT from outside) does to the process.
enum class InterruptSignal {
    ignored,           // for the whole run: Ctrl+C is a key like others
    ends_the_process,  // the system's default
};

// Opens the closed standard descriptors (open_closed_standard_descriptors); sets what the
// interrupt signal does; and under a file-size limit lets a write past it fail (as a full disk
// does, taking the same clean path) instead of the signal ending the program.
void prepare_process(InterruptSignal interrupt);

}  // namespace kalendici::platform
