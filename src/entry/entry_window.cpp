#include "entry/entry_window.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/frames.h"
#include "toolkit/runs.h"

namespace kalendici::entry {

namespace {

using toolkit::Run;

// The runs on each row from first_row to last_row, row by row.
struct Runs {
    int first_row;
    int last_row;
    std::span<const Run> runs;
};

struct Window {
    int top, left, bottom, right;
    std::string_view colour;
};

struct CurrentColour {
    std::string_view colour;
};

// A text centred on the row in the current colour.
struct Centred {
    int row;
    std::string_view text;
};

using Step = std::variant<Window, Runs, CurrentColour, Centred>;

constexpr std::string_view kTitle = "Unos imena i datuma ro|enja";
// Beside and under each menu item: code 0xDC right of its label, code 0xDF under it shifted one
// column right. The second text overwrites the window's bottom edge.
constexpr std::string_view kItemShadowsBeside = "            \xDC          \xDC           \xDC          \xDC ";
constexpr std::string_view kItemShadowsUnder =
    "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  "
    "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF ";

constexpr Run kTopLeftCorner[] = {{10, '\xD6', 1, "W+/N"}};
constexpr Run kTopEdge[] = {{11, '\xCD', 58, "W+/N"}};
constexpr Run kLeftEdge[] = {{10, '\xCA', 1, "W+/N"}};
constexpr Run kTitleBand[] = {{13, ' ', 54, ""}};
constexpr Run kTitleBoxLowerLeft[] = {{12, '\xD8', 1, "N/W"}};
constexpr Run kTitleBoxUpperLeft[] = {{12, '\xD6', 1, "N/W"}};
constexpr Run kTitleBoxUpperRight[] = {{67, '\xD9', 1, "N/W"}};
constexpr Run kTitleBoxLowerRight[] = {{67, '\xD7', 1, "W+/W"}};
constexpr Run kTitleBoxTop[] = {{13, '\xCD', 54, "N/W"}};
constexpr Run kTitleBoxBottom[] = {{13, '\xC4', 54, "W+/W"}};
constexpr Run kTitleBoxLeft[] = {{12, '\xCA', 1, "N/W"}};
constexpr Run kTitleBoxRight[] = {{67, '\xCF', 1, "W+/W"}};
constexpr Run kListBoxBottom[] = {{14, '\xC4', 52, "W+/W"}};
// The heading separator's ends, joining the browse's separator across columns 17 to 64.
constexpr Run kSeparatorLeft[] = {{14, '\xC4', 3, "N/W"}};
constexpr Run kSeparatorRight[] = {{65, '\xC4', 1, "N/W"}};
constexpr Run kListBoxSides[] = {{13, '\xCA', 1, "N/W"}, {66, '\xCF', 1, "W+/W"}};
constexpr Run kListBoxLowerLeft[] = {{13, '\xD8', 1, "N/W"}};
constexpr Run kListBoxLowerRight[] = {{66, '\xD7', 1, "W+/W"}};

// In drawing order: later steps cover earlier ones.
constexpr Step kWindowSteps[] = {
    Window{2, 11, 22, 68, "W/W"},
    Runs{1, 1, kTopLeftCorner},
    Runs{1, 1, kTopEdge},
    Runs{2, 22, kLeftEdge},
    // The colour as the program stores it: the quotes are skipped by the colour reader.
    CurrentColour{"\"w+/r\""},
    Runs{3, 3, kTitleBand},
    Centred{3, kTitle},
    Runs{4, 4, kTitleBoxLowerLeft},
    Runs{2, 2, kTitleBoxUpperLeft},
    Runs{2, 2, kTitleBoxUpperRight},
    Runs{4, 4, kTitleBoxLowerRight},
    Runs{2, 2, kTitleBoxTop},
    Runs{4, 4, kTitleBoxBottom},
    Runs{3, 3, kTitleBoxLeft},
    Runs{3, 3, kTitleBoxRight},
    CurrentColour{"N/W"},
    Runs{20, 20, kListBoxBottom},
    Runs{6, 6, kSeparatorLeft},
    Runs{6, 6, kSeparatorRight},
    Runs{6, 19, kListBoxSides},
    Runs{20, 20, kListBoxLowerLeft},
    Runs{20, 20, kListBoxLowerRight},
    Centred{21, kItemShadowsBeside},
    Centred{22, kItemShadowsUnder},
};

struct StepDrawer {
    platform::Console& console;

    void operator()(const Window& window) const {
        toolkit::MYWINBOX(console, window.top, window.left, window.bottom, window.right, window.colour);
    }
    void operator()(const Runs& runs) const {
        for (int row = runs.first_row; row <= runs.last_row; ++row) toolkit::draw_runs(console, row, runs.runs);
    }
    void operator()(const CurrentColour& step) const { toolkit::set_colour(console, step.colour); }
    void operator()(const Centred& step) const { toolkit::SAYCENTER(console, step.row, step.text); }
};

}  // namespace

void draw_entry_window(platform::Console& console) {
    for (const Step& step : kWindowSteps) std::visit(StepDrawer{console}, step);
}

}  // namespace kalendici::entry
