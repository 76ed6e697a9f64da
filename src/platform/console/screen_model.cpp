#include "platform/console/screen_model.h"

#include <algorithm>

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

bool on_screen(int row, int column) { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }

}  // namespace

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
    const auto widen = [](std::uint8_t component) { return static_cast<std::uint8_t>((component * 255 + 31) / 63); };
    return {widen(colour.red), widen(colour.green), widen(colour.blue)};
}

std::uint8_t ColourPair::attribute() const {
    const bool bit7 = (background & 0x08) != 0 || blink;
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) | (bit7 ? 0x80 : 0x00));
}

ScreenModel::ScreenModel() : colour_list_(kInitialColourList), palette_(standard_palette()) {}

Cell ScreenModel::cell(int row, int column) const {
    if (!on_screen(row, column)) return {};
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ScreenModel::put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    if (!on_screen(row, column)) return;
    Cell& target = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    const Cell written{code, attribute};
    if (target == written) return;
    target = written;
    ++revision_;
}

void ScreenModel::write(int row, int column, std::string_view text, std::uint8_t attribute) {
    // Only the part of the text that falls on the screen is looked at.
    const long long end = column + static_cast<long long>(text.size());
    if (row >= 0 && row < kRows) {
        auto& line = cells_[static_cast<std::size_t>(row)];
        bool changed = false;
        for (long long at = std::max(column, 0); at < std::min<long long>(end, kColumns); ++at) {
            Cell& target = line[static_cast<std::size_t>(at)];
            const Cell written{static_cast<std::uint8_t>(text[static_cast<std::size_t>(at - column)]), attribute};
            changed = changed || !(target == written);
            target = written;
        }
        if (changed) ++revision_;
    }
    move_cursor(row, static_cast<int>(end));
}

void ScreenModel::fill(std::uint8_t attribute) {
    const Cell blank{' ', attribute};
    Cell* const first = cells_.front().data();
    Cell* const last = first + std::size_t{kRows} * kColumns;
    if (std::all_of(first, last, [blank](const Cell& cell) { return cell == blank; })) return;
    std::fill(first, last, blank);
    ++revision_;
}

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
    std::size_t code = first_code;
    for (const GlyphBitmap& bitmap : bitmaps) {
        if (code > 0xFF) break;
        if (!glyphs_[code]) ++custom_glyph_count_;
        glyphs_[code] = bitmap;
        ++code;
    }
    ++revision_;
}

std::optional<GlyphBitmap> ScreenModel::loaded_glyph(std::uint8_t code) const { return glyphs_[code]; }

void ScreenModel::reset_font() {
    glyphs_.fill(std::nullopt);
    custom_glyph_count_ = 0;
    palette_ = standard_palette();
    apart_backgrounds_.clear();
    ++revision_;
}

void ScreenModel::set_text_mode() {
    reset_font();
    set_blink_mode(true);
    fill(0x07);
    move_cursor(0, 0);
    set_cursor_visible(true);
}

}  // namespace kalendici::platform
