/*
 * Compares every visible cell with a remembered copy of what was last sent and answers the escape
 * sequences and UTF-8 text for the differences. The pen, the cursor's position and its visibility
 * are remembered between frames too, and an empty optional among them means unknown, which forces
 * an explicit sequence. All of this is updated while the string is built, before anything is
 * written, so each string has to reach the terminal whole and in order, or invalidate() must come
 * before the next frame.
 */
#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/cp437.h"
#include "platform/base/messages.h"
#include "platform/base/utf8.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_glyphs.h"

namespace kalendici::platform {

namespace {

// The attributes are reset before the clear because many terminals erase with the current
// background colour.
constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// A terminal smaller than the screen shows the part that fits, and its last row says why the
// rest is missing, white on red, until it is enlarged.
constexpr Rgb63 kNoticeForeground{63, 63, 63};
constexpr Rgb63 kNoticeBackground{42, 0, 0};

// The notice's characters, cut to the screen's width.
std::u32string too_small_notice() {
    const std::string text = message(Message::too_small_terminal);
    std::u32string characters;
    // The cut counts characters, not bytes, so it never splits a multi-byte one.
    for (std::size_t at = 0; at < text.size() && characters.size() < std::size_t{kColumns};) {
        const Utf8Step step = utf8_step(text, at);
        characters += step.valid ? step.character : U'?';
        at += step.length;
    }
    return characters;
}

void append_decimal(std::string& out, int value) { out += std::to_string(value); }

}  // namespace

std::string TerminalRenderer::render(const ScreenModel& screen, TerminalSize size) {
    std::string out;
    const int rows = std::clamp(size.rows, 0, kRows);
    const int columns = std::clamp(size.columns, 0, kColumns);
    const bool cursor_wanted = screen.cursor_visible() && screen.cursor_row() >= 0 && screen.cursor_row() < rows &&
                               screen.cursor_column() >= 0 && screen.cursor_column() < columns;

    // The size is compared as reported, not clamped, so growth beyond the screen's own size also
    // redraws everything.
    const bool full = !valid_ || size != shown_size_;
    if (full) {
        pen_.reset();
        cursor_.reset();
        cursor_visible_.reset();
    }
    // An unknown visibility also differs from false, so the first frame after a takeover hides the
    // cursor explicitly.
    if (!cursor_wanted && cursor_visible_ != false) {
        out += kHideCursor;
        cursor_visible_ = false;
    }
    if (full) out += kResetAndClear;

    // Cells are compared by their final glyph and colours, so a changed palette or font redraws
    // just the cells whose look it alters.
    const GlyphTable glyphs = terminal_glyphs(screen, repertoire_);
    const std::array<std::uint32_t, 16> colours = terminal_palette(depth_, screen.palette());
    const std::array<std::uint32_t, 16> backgrounds =
        terminal_backgrounds(depth_, screen.palette(), screen.apart_backgrounds());
    // Blink mode on: attribute bit 7 blinks the character and the background has 8 colours;
    // off: bit 7 brightens the background.
    const std::uint8_t background_mask = screen.blink_mode() ? 0x07 : 0x0F;
    // The value -1 matches no row, so a terminal that is large enough gets no notice.
    const int notice_row = rows < kRows || columns < kColumns ? rows - 1 : -1;
    const std::uint32_t notice_foreground = terminal_colour(depth_, kNoticeForeground);
    const std::uint32_t notice_background = terminal_colour(depth_, kNoticeBackground);
    const std::u32string notice = notice_row >= 0 ? too_small_notice() : std::u32string();

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Cell cell = screen.cell(row, column);
            const auto notice_index = static_cast<std::size_t>(column);
            // With attribute 0x9E the foreground is 14 and the upper half is 9: in blink mode that
            // gives background 1 and a blinking character, otherwise background 9 and no blinking.
            const ShownCell next = row == notice_row
                                       ? ShownCell{notice_index < notice.size() ? notice[notice_index] : U' ',
                                                   notice_foreground, notice_background, false}
                                       : ShownCell{glyphs[cell.code], colours[cell.attribute & 0x0F],
                                                   backgrounds[(cell.attribute >> 4) & background_mask],
                                                   screen.blink_mode() && (cell.attribute & 0x80) != 0};
            // The stride is the full screen width even on a narrower terminal.
            ShownCell& shown = shown_[static_cast<std::size_t>(row * kColumns + column)];
            if (!full && shown == next) continue;
            move_to(out, {row, column});
            set_pen(out, {next.foreground, next.background, next.blink});
            append_utf8(out, next.glyph);
            shown = next;
            // In the terminal's last column the cursor waits to wrap: where it stands is left
            // unknown so that the next move is an absolute one and nothing ever scrolls.
            if (column + 1 < size.columns)
                cursor_ = Position{row, column + 1};
            else
                cursor_.reset();
        }
    }

    // This comes after the cells because drawing them moves the cursor.
    if (cursor_wanted) {
        move_to(out, {screen.cursor_row(), screen.cursor_column()});
        if (cursor_visible_ != true) {
            out += kShowCursor;
            cursor_visible_ = true;
        }
    }
    valid_ = true;
    shown_size_ = size;
    return out;
}

// Takes zero-based positions and picks a short sequence: column 12 to 9 in one row gives
// "\x1b[3D", 12 to 13 "\x1b[C".
void TerminalRenderer::move_to(std::string& out, Position target) {
    if (cursor_ == target) return;
    if (cursor_ && cursor_->row == target.row && target.column == 0) {
        out += '\r';
    } else if (cursor_ && cursor_->row == target.row) {
        const int distance = target.column - cursor_->column;
        out += "\x1b[";
        if (std::abs(distance) > 1) append_decimal(out, std::abs(distance));
        out += distance > 0 ? 'C' : 'D';
    } else {
        // Absolute positions count from 1 and omitted numbers mean 1: the top-left is "\x1b[H",
        // row 4 column 0 "\x1b[5H".
        out += "\x1b[";
        if (target.row > 0 || target.column > 0) append_decimal(out, target.row + 1);
        if (target.column > 0) {
            out += ';';
            append_decimal(out, target.column + 1);
        }
        out += 'H';
    }
    cursor_ = target;
}

void TerminalRenderer::set_pen(std::string& out, const Pen& pen) {
    if (pen_ == pen) return;
    out += "\x1b[";
    bool first = true;
    const auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (!pen_) {
        // Unknown state: reset everything first, then set what the cell needs.
        out += '0';
        // The 0 is already a parameter, so the next one needs a semicolon before it.
        first = false;
    }
    if (!pen_ || pen_->foreground != pen.foreground) {
        separate();
        append_sgr_colour(out, depth_, pen.foreground, false);
    }
    if (!pen_ || pen_->background != pen.background) {
        separate();
        append_sgr_colour(out, depth_, pen.background, true);
    }
    // After a reset blinking is off, so from an unknown pen only turning it on needs a parameter.
    if (pen_ ? pen_->blink != pen.blink : pen.blink) {
        separate();
        out += pen.blink ? "5" : "25";
    }
    out += 'm';
    pen_ = pen;
}

}  // namespace kalendici::platform
