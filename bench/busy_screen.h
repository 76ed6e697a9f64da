// What the pixel benchmarks draw: the system's standard font, and a screen in the program's
// set-up state with every cell holding a character in one of its colours.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/console/console.h"
#include "platform/pixel/standard_font.h"
#include "toolkit/colour.h"
#include "toolkit/glyphs.h"

namespace kalendici::bench {

inline std::shared_ptr<const platform::StandardFont> system_font() {
    static const auto font = [] {
        std::optional<platform::StandardFont> found = platform::find_standard_font();
        if (!found) throw std::runtime_error("no standard 8x16 font: install console-setup-linux");
        return std::make_shared<const platform::StandardFont>(std::move(*found));
    }();
    return font;
}

// The characters moved on by `moved`, for a screen of which every cell changed.
inline void draw_busy_screen(platform::Console& console, int moved = 0) {
    toolkit::SETBLINK(console, false);
    toolkit::AUXFONT(console);
    toolkit::PALETA(console);
    constexpr std::uint8_t kAttributes[] = {0x4F, 0x70, 0x20, 0x60, 0x30, 0x0F};
    for (int row = 0; row < platform::kRows; ++row)
        for (int column = 0; column < platform::kColumns; ++column)
            console.screen().put(row, column, static_cast<std::uint8_t>(0x20 + (row * 80 + column + moved) % 0xE0),
                                 kAttributes[(row + column) % std::size(kAttributes)]);
}

}  // namespace kalendici::bench
