/*
 * Both answers are read from the console's machine_answers at each call; extended memory is always
 * 0.
 */
#include "platform/console/vestiges.h"

#include "platform/console/console.h"

namespace kalendici::platform::vestiges {

bool ISVGA(const Console& console) { return console.machine_answers().vga; }

int MEMSIZE(const Console& console, bool extended) { return extended ? 0 : console.machine_answers().base_memory_kb; }

void FUNKCIJE() {}

}  // namespace kalendici::platform::vestiges
