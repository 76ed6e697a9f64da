// Runs of one code along a row, the unit the screens' layouts are tables of.
#pragma once

#include <span>
#include <string_view>

#include "platform/console/console.h"

namespace kalendici::toolkit {

// `count` times `code` from `column` on, in `colour`; in the current colour when it is empty.
struct Run {
    int column;
    char code;
    int count;
    std::string_view colour;
};

void draw_run(platform::Console& console, int row, const Run& run);
// The runs on one row, in order: later runs cover earlier ones.
void draw_runs(platform::Console& console, int row, std::span<const Run> runs);

}  // namespace kalendici::toolkit
