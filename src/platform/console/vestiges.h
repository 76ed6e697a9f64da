// Vestiges: what the program keeps only because its original design had it, and what has no
// effect on a modern machine. The procedures still call them where the design called them, so
// that they run as they were described; everything else of them is here, apart from the live
// code.
#pragma once

namespace kalendici::platform {

class Console;

namespace vestiges {

// What the start-up checks of the original machine are answered: a VGA adapter and 640 KB of
// base memory, wherever the program runs. A test sets others to see the checks fail.
struct MachineAnswers {
    bool vga = true;
    int base_memory_kb = 640;
};

// ISVGA (is VGA): whether the display adapter is a VGA.
bool ISVGA(const Console& console);
// MEMSIZE (memory size): base memory in kilobytes; `extended` would ask for extended memory,
// which is never asked.
int MEMSIZE(const Console& console, bool extended);

// FUNKCIJE (functions): the original design's library hook, called once by the set-up of both
// screen modes; empty.
void FUNKCIJE();

// FREEZE (freeze): how many of a browse's first columns stay in place when it scrolls
// sideways. No key of the entry mode scrolls sideways and its columns fit the list, so holding
// them changes nothing that is drawn.
template <class Browse>
void FREEZE(Browse&, int) {}

}  // namespace vestiges
}  // namespace kalendici::platform
