#include "platform/terminal/terminal_glyphs.h"

#include <utility>

#include "platform/console/cp437.h"

namespace kalendici::platform {

namespace {

// clang-format off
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
// clang-format on

// What the Linux console shows for the characters its fonts lack.
// clang-format off
constexpr std::array<std::pair<char32_t, char32_t>, 26> kLinuxConsoleFallbacks{{
    // Lines along an edge of the cell, and corners of two such lines.
    {U'\u2594', U'\u2500'}, {U'\u2581', U'\u2500'}, {U'\u2595', U'\u2502'}, {U'\u258E', U'\u2502'},
    {U'\U0001FB7D', U'\u250C'}, {U'\U0001FB7E', U'\u2510'}, {U'\U0001FB7F', U'\u2518'}, {U'\U0001FB7C', U'\u2514'},
    {U'\U0001FB80', U'\u2550'},
    // Quadrants: each stands at the corner of a frame that its filled quarter faces.
    {U'\u2597', U'\u250C'}, {U'\u2596', U'\u2510'}, {U'\u259D', U'\u2514'}, {U'\u2598', U'\u2518'},
    // Half blocks, and the darkest shade.
    {U'\u2580', U'\u2588'}, {U'\u2584', U'\u2588'}, {U'\u258C', U'\u2588'}, {U'\u2590', U'\u2588'},
    {U'\u2593', U'\u2592'},
    // Markers and icons: the pointers as the console's triangles; the icons, and the key label
    // F10 that no console font has, as a filled square; the two-cell icons as brackets.
    {U'\u25BA', U'\u25B6'}, {U'\u25C4', U'\u25C0'}, {U'\u29D6', U'\u25A0'}, {U'\u2469', U'\u25A0'},
    {U'\u229F', U'['}, {U'\u25F0', U'['}, {U'\u2290', U']'},
    // The house of code 0x7F, which a stored name may hold.
    {U'\u2302', U'^'},
}};
// clang-format on

char32_t in_repertoire(char32_t character, GlyphRepertoire repertoire) {
    if (repertoire == GlyphRepertoire::linux_console)
        for (const auto& [missing, shown] : kLinuxConsoleFallbacks)
            if (missing == character) return shown;
    return character;
}

}  // namespace

GlyphRepertoire glyph_repertoire_of(std::string_view term) {
    // GNU screen on the console says so as "screen.linux".
    const bool linux_console = term == "linux" || term.starts_with("linux-") || term.ends_with(".linux");
    return linux_console ? GlyphRepertoire::linux_console : GlyphRepertoire::unicode;
}

char32_t terminal_glyph(std::uint8_t code, bool custom_glyph_loaded, GlyphRepertoire repertoire) {
    if (custom_glyph_loaded)
        for (const auto& [custom_code, character] : kCustomGlyphs)
            if (custom_code == code) return in_repertoire(character, repertoire);
    return in_repertoire(cp437_to_unicode(code), repertoire);
}

GlyphTable terminal_glyphs(const ScreenModel& screen, GlyphRepertoire repertoire) {
    GlyphTable table{};
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        table[static_cast<std::size_t>(code)] = terminal_glyph(byte, screen.loaded_glyph(byte).has_value(), repertoire);
    }
    return table;
}

}  // namespace kalendici::platform
