// The terminfo entry reader on any bytes: it answers a number of colours or nothing, never
// reads outside the entry, and answers the same for the same bytes.
// fuzz-sources: src/platform/terminal/terminfo.cpp src/platform/terminal/terminfo_file.cpp
// fuzz-seed-command: for name in xterm-256color xterm linux screen; do for place in /lib/terminfo /usr/share/terminfo; do [ -f "$place/${name%"${name#?}"}/$name" ] && cp "$place/${name%"${name#?}"}/$name" {corpus}/; done; done; true
// fuzz-options: -max_len=8192
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/terminal/terminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> entry(data, size);
    const auto colours = kalendici::platform::colours_of_terminfo_entry(entry);
    if (colours && *colours < 0) std::abort();
    if (colours != kalendici::platform::colours_of_terminfo_entry(entry)) std::abort();
    return 0;
}
