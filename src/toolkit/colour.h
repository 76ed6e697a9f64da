// The colour-string notation ("W+/R", "N/W*", "N/W,N/RG"), the console's current colour,
// the blink switch and the program's palette.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace kalendici::toolkit {

// Reads one entry (up to a comma or the end); nullopt when nothing in it was recognised.
std::optional<platform::ColourPair> read_colour_entry(std::string_view entry, bool blink_mode);
// Reads every comma-separated entry; entries that read as nothing are nullopt.
std::vector<std::optional<platform::ColourPair>> read_colour_list(std::string_view colours, bool blink_mode);

// SETCOLOR: sets the console's colour list entry by entry; an empty entry changes nothing.
void set_colour(platform::Console& console, std::string_view colours);
// The pair that output in `colours` takes: its first entry, or the current colour when the
// string is empty or names nothing.
platform::ColourPair output_colour(const platform::Console& console, std::string_view colours);

// SETBLINK (set blink).
// Sets the blink mode and answers the previous one. Switching it off turns every blinking
// entry of the colour list into one with a bright background.
bool SETBLINK(platform::Console& console, bool on);
// PALETA (palette): the program's eight palette changes, in their order.
void PALETA(platform::Console& console);
// Tells the backends which of the program's backgrounds lie side by side, so that a terminal of
// 16 colours still shows them apart.
void keep_backgrounds_apart(platform::Console& console);

}  // namespace kalendici::toolkit
