#include "platform/terminal/terminal_glyphs.h"

#include <charconv>
#include <span>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/console/custom_glyphs.h"

namespace kalendici::platform {

namespace {

using Fallback = std::pair<char32_t, char32_t>;

// What the common monospace fonts show for the characters they lack, nearest shape first.
// clang-format off
constexpr std::array<Fallback, 37> kCommonFontFallbacks{{
    // The corners of one eighth as the side of the cell they mostly cover: the left quarter
    // for the corners on the left, the right eighth for those on the right; the upper and lower
    // one eighth as the lower one, which continues the window's edge beside it.
    {U'\U0001FB7D', U'\u258E'}, {U'\U0001FB7C', U'\u258E'}, {U'\U0001FB7E', U'\u2595'}, {U'\U0001FB7F', U'\u2595'},
    {U'\U0001FB80', U'\u2581'},
    // The hourglass as Σ (bars with diagonals meeting between them); the key labels F10 and F1
    // as the raised last digit of their number, ⁰ and ¹; the button as circled minus ⊖ and the
    // box with its block in the upper left as ◩, each closed by ].
    {U'\u29D6', U'Σ'}, {U'\u2469', U'\u2070'}, {U'\u2460', U'¹'},
    {U'\u229F', U'\u2296'}, {U'\u25F0', U'\u25E9'}, {U'\u2290', U']'},
    // PC glyphs of code page 437 that some of the fonts lack.
    {U'☺', U'\u25EF'}, {U'☻', U'●'}, {U'♥', U'▼'}, {U'♦', U'◆'}, {U'♣', U'●'}, {U'♠', U'▲'},
    {U'◘', U'█'}, {U'○', U'\u25EF'}, {U'◙', U'█'}, {U'♂', U'σ'}, {U'♀', U'ç'}, {U'♪', U'J'},
    {U'♫', U'П'}, {U'☼', U'◎'}, {U'‼', U'!'}, {U'▬', U'━'}, {U'↨', U'↕'}, {U'∟', U'└'},
    {U'⌂', U'△'}, {U'₧', U'P'}, {U'⌐', U'┌'}, {U'⌠', U'⎛'}, {U'⌡', U'⎠'}, {U'ⁿ', U'n'},
    {U'\u2302', U'△'},
}};
// clang-format on

// What the Linux console shows for the characters its fonts lack.
// clang-format off
constexpr std::array<Fallback, 26> kLinuxConsoleFallbacks{{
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

std::span<const Fallback> fallbacks_of(GlyphRepertoire repertoire) {
    switch (repertoire) {
        case GlyphRepertoire::full: return {};
        case GlyphRepertoire::common: return kCommonFontFallbacks;
        case GlyphRepertoire::linux_console: return kLinuxConsoleFallbacks;
    }
    return {};
}

char32_t in_repertoire(char32_t character, GlyphRepertoire repertoire) {
    for (const auto& [missing, shown] : fallbacks_of(repertoire))
        if (missing == character) return shown;
    return character;
}

// The number a version variable holds, 0 when it holds none.
int version_number(std::string_view text) {
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

bool draws_blocks_itself(const TerminalEnvironment& environment) {
    const std::string_view term = environment.term;
    return version_number(environment.vte_version) >= 6000 || version_number(environment.konsole_version) >= 220400 ||
           term == "xterm-kitty" || term.starts_with("foot") || environment.term_program == "WezTerm" ||
           environment.windows_terminal;
}

}  // namespace

GlyphRepertoire glyph_repertoire_of(const TerminalEnvironment& environment) {
    const std::string_view term = environment.term;
    // GNU screen on the console says so as "screen.linux".
    if (term == "linux" || term.starts_with("linux-") || term.ends_with(".linux"))
        return GlyphRepertoire::linux_console;
    return draws_blocks_itself(environment) ? GlyphRepertoire::full : GlyphRepertoire::common;
}

char32_t terminal_glyph(std::uint8_t code, bool custom_glyph_loaded, GlyphRepertoire repertoire) {
    if (custom_glyph_loaded)
        for (const CustomGlyph& glyph : custom_glyphs())
            if (glyph.code == code) return in_repertoire(glyph.unicode, repertoire);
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
