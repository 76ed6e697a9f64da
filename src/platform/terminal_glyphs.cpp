#include "platform/terminal_glyphs.h"

#include <utility>

#include "platform/cp437.h"

namespace kalendici::platform {

namespace {

constexpr std::array<std::pair<std::uint8_t, char32_t>, 37> kCustomGlyphs{{
    // The 7-bit Croatian letters.
    {0x40, U'Ž'}, {0x5B, U'Š'}, {0x5C, U'Đ'}, {0x5D, U'Ć'}, {0x5E, U'Č'},
    {0x60, U'ž'}, {0x7B, U'š'}, {0x7C, U'đ'}, {0x7D, U'ć'}, {0x7E, U'č'},
    // Selection markers and icons.
    {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x14, U'\u29D6'}, {0xA8, U'©'}, {0xAD, U'™'}, {0xAF, U'\u2192'},
    // The key labels F10 and F1 have no character of their own: the circled digits ⑩ and ①
    // keep what tells them apart.
    {0xAE, U'\u2469'}, {0xF4, U'\u2460'},
    // The two-cell icons, each half on its own: the button (its left half carries the bar) as
    // squared minus ⊟ and the square closing ⊐; the box with its block in the upper left as
    // ◰ and the same closing ⊐.
    {0xC6, U'\u229F'}, {0xC7, U'\u2290'}, {0xD4, U'\u25F0'}, {0xD5, U'\u2290'},
    // Frame lines along the cell edges.
    {0xC4, U'\u2594'}, {0xCD, U'\u2581'}, {0xCA, U'\u2595'}, {0xCF, U'\u258E'},
    {0xC2, U'\U0001FB7D'}, {0xC5, U'\U0001FB7E'}, {0xCB, U'\U0001FB7F'}, {0xCE, U'\U0001FB7C'},
    {0xD2, U'\U0001FB80'}, {0xD1, U'\u258E'}, {0xD3, U'\u2580'},
    {0xD6, U'\u2597'}, {0xD7, U'\u2598'}, {0xD8, U'\u259D'}, {0xD9, U'\u2596'},
}};

}  // namespace

char32_t terminal_glyph(std::uint8_t code, bool custom_glyph_loaded) {
    if (custom_glyph_loaded)
        for (const auto& [custom_code, character] : kCustomGlyphs)
            if (custom_code == code) return character;
    return cp437_to_unicode(code);
}

GlyphTable terminal_glyphs(const ScreenModel& screen) {
    GlyphTable table{};
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        table[static_cast<std::size_t>(code)] = terminal_glyph(byte, screen.loaded_glyph(byte).has_value());
    }
    return table;
}

}  // namespace kalendici::platform
