// Turns the screen model into the bytes that show it on a terminal: only the cells that look
// different from the last frame, with as few cursor moves and colour changes as it can. Knows
// nothing of file descriptors; the terminal console writes what it answers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/console/screen_model.h"
#include "platform/terminal/colour_depth.h"
#include "platform/terminal/terminal_glyphs.h"

namespace kalendici::platform {

struct TerminalSize {
    int rows = kRows;
    int columns = kColumns;
    bool operator==(const TerminalSize&) const = default;
};

class TerminalRenderer {
public:
    // `depth` is a resolved depth, never automatic.
    explicit TerminalRenderer(ColourDepth depth, GlyphRepertoire repertoire = GlyphRepertoire::full)
        : depth_(depth), repertoire_(repertoire) {}

    // The bytes that bring the terminal from the last frame to this one; empty when it shows
    // the model already. The screen sits at the terminal's top-left; a smaller terminal shows
    // the part that fits, and a change of size redraws everything.
    std::string render(const ScreenModel& screen, TerminalSize size);
    // What the terminal shows is unknown (just taken over, continued after a stop): the next
    // frame clears it and draws every cell.
    void invalidate() { valid_ = false; }

private:
    struct ShownCell {
        char32_t glyph = 0;
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
        bool blink = false;
        bool operator==(const ShownCell&) const = default;
    };
    struct Pen {
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
        bool blink = false;
        bool operator==(const Pen&) const = default;
    };
    struct Position {
        int row = 0;
        int column = 0;
        bool operator==(const Position&) const = default;
    };

    void move_to(std::string& out, Position target);
    void set_pen(std::string& out, const Pen& pen);

    ColourDepth depth_;
    GlyphRepertoire repertoire_;
    bool valid_ = false;
    TerminalSize shown_size_;
    std::array<ShownCell, kRows * kColumns> shown_{};
    // What the terminal is known to be in; empty when unknown.
    std::optional<Pen> pen_;
    std::optional<Position> cursor_;
    std::optional<bool> cursor_visible_;
};

}  // namespace kalendici::platform
