// What the process sets up before anything else: safe standard descriptors, and the abort key
// and the file-size limit kept from ending it in the middle of a change.
#pragma once

namespace kalendici::platform {

// Opens the closed standard descriptors (open_closed_standard_descriptors); makes Ctrl+C a key
// like others for the whole run; and under a file-size limit lets a write past it fail (as a
// full disk does, taking the same clean path) instead of the signal ending the program.
void prepare_process();

}  // namespace kalendici::platform
