// The in-memory model of the 80x25 VGA text screen: the single source of truth that every
// backend shows and every test reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console/click_map.h"

namespace kalendici::platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kGlyphHeight = 16;

struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

// One palette entry, each component 0..63 as the VGA DAC takes it.
struct Rgb63 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb63&) const = default;
};

using Palette = std::array<Rgb63, 16>;

// A colour with 8-bit channels, as terminals and pictures take it.
struct Rgb8 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb8&) const = default;
};

// A palette entry widened to 8-bit channels: 255 * c / 63, rounded to the nearest whole number.
Rgb8 to_rgb8(Rgb63 colour);
using GlyphBitmap = std::array<std::uint8_t, kGlyphHeight>;

// The palette of text mode 3.
Palette standard_palette();

// A foreground/background pair of the console's colour list. `background` is 0..15; `blink`
// marks a blinking foreground, which only exists while the blink mode is on.
struct ColourPair {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool blink = false;
    std::uint8_t attribute() const;
    bool operator==(const ColourPair&) const = default;
};

// Two colour numbers whose backgrounds lie side by side on the screens and must stay apart
// where a backend has fewer colours than the palette: if both would show in one colour,
// `yielding` gives way and `kept` keeps its colour.
struct ApartBackgrounds {
    std::uint8_t kept = 0;
    std::uint8_t yielding = 0;
    bool operator==(const ApartBackgrounds&) const = default;
};

class ScreenModel {
public:
    ScreenModel();

    // Outside rows 0..24 or columns 0..79 a blank in the standard colour. Inline: the
    // backends read every cell of every frame.
    Cell cell(int row, int column) const {
        if (!on_screen(row, column)) return {};
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // Writes outside rows 0..24 or columns 0..79 are dropped.
    void put(int row, int column, std::uint8_t code, std::uint8_t attribute);
    // Writes the bytes from (row, column) on in one attribute; the cursor ends after them.
    void write(int row, int column, std::string_view text, std::uint8_t attribute);
    void fill(std::uint8_t attribute);

    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    void move_cursor(int row, int column);
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool visible);

    // The console's colour list; entry 0 is the current colour.
    std::array<ColourPair, 5>& colour_list() { return colour_list_; }
    const std::array<ColourPair, 5>& colour_list() const { return colour_list_; }
    ColourPair current_colour() const { return colour_list_[0]; }

    // On: attribute bit 7 blinks the character; off: it brightens the background.
    bool blink_mode() const { return blink_mode_; }
    void set_blink_mode(bool on);

    const Palette& palette() const { return palette_; }
    void set_palette_entry(int colour_number, Rgb63 value);
    // The pairs that a backend of few colours keeps apart, in the order it looks at them; the
    // standard palette has none.
    const std::vector<ApartBackgrounds>& apart_backgrounds() const { return apart_backgrounds_; }
    void set_apart_backgrounds(std::span<const ApartBackgrounds> pairs);

    // The character generator: user glyphs loaded over the standard font.
    void load_glyphs(std::uint8_t first_code, std::span<const GlyphBitmap> bitmaps);
    std::optional<GlyphBitmap> loaded_glyph(std::uint8_t code) const;
    bool custom_font_in_force() const { return custom_glyph_count_ > 0; }

    // Standard font back (FONTRESET); the mode set also brings the standard palette,
    // blinking and a cleared screen back (SWSETVMODE).
    void reset_font();
    void set_text_mode();

    // What the mouse stands for on the screen as it is; no backend shows it, so changing it
    // counts as no change.
    ClickMap& clicks() { return clicks_; }
    const ClickMap& clicks() const { return clicks_; }

    // Counts every change that a backend would have to show; backends compare it with the
    // value they last presented to skip work when nothing changed.
    std::uint64_t revision() const { return revision_; }

private:
    static bool on_screen(int row, int column) { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }

    std::array<std::array<Cell, kColumns>, kRows> cells_{};
    int cursor_row_ = 0;
    int cursor_column_ = 0;
    bool cursor_visible_ = true;
    std::array<ColourPair, 5> colour_list_{};
    bool blink_mode_ = true;
    Palette palette_{};
    std::vector<ApartBackgrounds> apart_backgrounds_;
    std::array<std::optional<GlyphBitmap>, 256> glyphs_{};
    int custom_glyph_count_ = 0;
    ClickMap clicks_;
    std::uint64_t revision_ = 0;
};

}  // namespace kalendici::platform
