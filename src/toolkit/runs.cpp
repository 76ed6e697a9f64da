/*
 * Draws rows built from repeated codes by expanding each run to a string and writing it at the
 * run's column.
 */
#include "toolkit/runs.h"

#include "toolkit/console_output.h"

namespace kalendici::toolkit {

void draw_run(platform::Console& console, int row, const Run& run) {
    say(console, row, run.column, replicate(run.code, run.count), run.colour);
}

void draw_runs(platform::Console& console, int row, std::span<const Run> runs) {
    for (const Run& run : runs) draw_run(console, row, run);
}

}  // namespace kalendici::toolkit
