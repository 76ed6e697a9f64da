/*
 * Holds the text screen: cells of code and attribute, cursor, palette and loaded glyphs, with
 * revision_ counting the changes. Setters for cells, cursor and blink mode raise the count only
 * when something differs, while those for palette, apart backgrounds and glyphs raise it without
 * comparing.
 */
#include "platform/console/screen_model.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kalendici::platform {

namespace {

// The console's colour list at start: "W/N,N/W,N,N,N/W".
constexpr std::array<ColourPair, 5> kInitialColourList{{
    {7, 0, false},
    {0, 7, false},
    {0, 0, false},
    {0, 0, false},
    {0, 7, false},
}};

}  // namespace

// Indexed by colour number, with components from 0 to 63. Colour 6 has its green halved to 21,
// which makes it brown instead of dark yellow.
Palette standard_palette() {
    return {{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
}

Rgb8 to_rgb8(Rgb63 colour) {
    // Adding 31, about half the divisor, rounds to the nearest value: 42 gives (10710 + 31) / 63 =
    // 170, and 63 gives exactly 255.
    const auto widen = [](std::uint8_t component) { return static_cast<std::uint8_t>((component * 255 + 31) / 63); };
    return {widen(colour.red), widen(colour.green), widen(colour.blue)};
}

std::uint8_t ColourPair::attribute() const {
    // A bright background and blinking share bit 7, so foreground 7 on background 9 and blinking 7
    // on background 1 both give 0x97.
    const bool bit7 = (background & 0x08) != 0 || blink;
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) | (bit7 ? 0x80 : 0x00));
}

ScreenModel::ScreenModel() : colour_list_(kInitialColourList), palette_(standard_palette()) {}

void ScreenModel::put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    if (!on_screen(row, column)) return;
    Cell& target = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    const Cell written{code, attribute};
    if (target == written) return;
    target = written;
    ++revision_;
}

// Text is clipped at both edges, but the cursor moves by its full length: 10 characters at column
// 75 fill 75 to 79 and leave the cursor at 85. On a row off the screen nothing is written, yet the
// cursor still moves there.
void ScreenModel::write(int row, int column, std::string_view text, std::uint8_t attribute) {
    // Only the part of the text that falls on the screen is looked at.
    const long long end = column + static_cast<long long>(text.size());
    if (row >= 0 && row < kRows) {
        auto& line = cells_[static_cast<std::size_t>(row)];
        // The bits in which any cell changed, gathered without a branch a cell.
        unsigned changes = 0;
        // A negative column skips the start of the text: at column -3, cell 0 takes text[3].
        for (long long at = std::max(column, 0); at < std::min<long long>(end, kColumns); ++at) {
            Cell& target = line[static_cast<std::size_t>(at)];
            const auto code = static_cast<std::uint8_t>(text[static_cast<std::size_t>(at - column)]);
            changes |= static_cast<unsigned>(target.code ^ code) | static_cast<unsigned>(target.attribute ^ attribute);
            target = {code, attribute};
        }
        if (changes != 0) ++revision_;
    }
    move_cursor(row, static_cast<int>(end));
}

void ScreenModel::fill(std::uint8_t attribute) {
    // Row by row against a blank row: the cells are bytes without padding, compared as memory.
    static_assert(std::has_unique_object_representations_v<Cell>);
    std::array<Cell, kColumns> blank_row;
    blank_row.fill({' ', attribute});
    bool changed = false;
    for (auto& line : cells_) {
        if (std::memcmp(line.data(), blank_row.data(), sizeof line) == 0) continue;
        line = blank_row;
        changed = true;
    }
    if (changed) ++revision_;
}

// The position is kept as given, not clamped, so it may lie off the screen.
void ScreenModel::move_cursor(int row, int column) {
    if (row == cursor_row_ && column == cursor_column_) return;
    cursor_row_ = row;
    cursor_column_ = column;
    ++revision_;
}

void ScreenModel::set_cursor_visible(bool visible) {
    if (visible == cursor_visible_) return;
    cursor_visible_ = visible;
    ++revision_;
}

void ScreenModel::set_blink_mode(bool on) {
    if (on == blink_mode_) return;
    blink_mode_ = on;
    ++revision_;
}

void ScreenModel::set_palette_entry(int colour_number, Rgb63 value) {
    if (colour_number < 0 || colour_number > 15) return;
    palette_[static_cast<std::size_t>(colour_number)] = value;
    ++revision_;
}

void ScreenModel::set_apart_backgrounds(std::span<const ApartBackgrounds> pairs) {
    apart_backgrounds_.assign(pairs.begin(), pairs.end());
    ++revision_;
}

void ScreenModel::load_glyphs(std::uint8_t first_code, std::span<const GlyphBitmap> bitmaps) {
    // Wider than a byte so that it can pass 0xFF and end the loop, where a std::uint8_t would wrap
    // to 0. Three bitmaps from 0xFE fill 0xFE and 0xFF, and the third is dropped.
    std::size_t code = first_code;
    for (const GlyphBitmap& bitmap : bitmaps) {
        if (code > 0xFF) break;
        // Counts codes, not loads: replacing a bitmap already loaded leaves the number alone.
        if (!glyphs_[code]) ++custom_glyph_count_;
        glyphs_[code] = bitmap;
        ++code;
    }
    ++revision_;
}

std::optional<GlyphBitmap> ScreenModel::loaded_glyph(std::uint8_t code) const { return glyphs_[code]; }

// Besides the glyphs this restores the standard palette and drops the apart backgrounds; cells,
// cursor and blink mode stay as they are.
void ScreenModel::reset_font() {
    glyphs_.fill(std::nullopt);
    custom_glyph_count_ = 0;
    palette_ = standard_palette();
    apart_backgrounds_.clear();
    ++revision_;
}

// Starts a blank screen: standard font and palette, blinking on, spaces in light grey on black and
// a visible cursor at the top left. The colour list is not touched.
void ScreenModel::set_text_mode() {
    reset_font();
    set_blink_mode(true);
    fill(0x07);
    move_cursor(0, 0);
    set_cursor_visible(true);
}

}  // namespace kalendici::platform
