/*
 * Checks how 8-bit screen codes turn into Unicode characters for a terminal. One table of codes
 * gives the expected character in the standard font and under the custom set. The first tests ask
 * terminal_glyph about single codes, then check the table built from a ScreenModel, where loading
 * glyphs for a code switches that code to the custom set. Later tests cover the choice of a
 * repertoire from the environment and hold its characters against fonts installed on the machine,
 * skipping when those are absent. The last one follows the characters through TerminalRenderer
 * into the written frame.
 */
#include "platform/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/pixel/font_formats.h"
#include "platform/terminal/terminal_renderer.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::platform {
namespace {

// One expected mapping: the character for a code when its glyph is the standard one, and when the
// custom set is in force. The two are equal for a code the set leaves alone, and the console test
// relies on that to pick out the redefined codes, so an entry must not differ by mistake.
struct GlyphCase {
    std::uint8_t code;
    char32_t standard;
    char32_t custom;
};

// The characters of the standard font and, for the codes the custom set redefines, of the set.
// clang-format off
constexpr GlyphCase kGlyphs[] = {
    {0x40, U'@', U'Ž'}, {0x5B, U'[', U'Š'}, {0x5C, U'\\', U'Đ'}, {0x5D, U']', U'Ć'}, {0x5E, U'^', U'Č'},
    {0x60, U'`', U'ž'}, {0x7B, U'{', U'š'}, {0x7C, U'|', U'đ'}, {0x7D, U'}', U'ć'}, {0x7E, U'~', U'č'},
    {0x10, U'►', U'►'}, {0x11, U'◄', U'◄'}, {0x14, U'¶', U'⧖'},
    {0xA8, U'¿', U'©'}, {0xAD, U'¡', U'™'}, {0xAF, U'»', U'→'},
    {0xAE, U'«', U'⑩'}, {0xF4, U'⌠', U'①'},
    {0xC6, U'╞', U'⊟'}, {0xC7, U'╟', U'⊐'}, {0xD4, U'╘', U'◰'}, {0xD5, U'╒', U'⊐'},
    {0xC4, U'─', U'▔'}, {0xCD, U'═', U'▁'}, {0xCA, U'╩', U'▕'}, {0xCF, U'╧', U'▎'},
    {0xC2, U'┬', U'\U0001FB7D'}, {0xC5, U'┼', U'\U0001FB7E'}, {0xCB, U'╦', U'\U0001FB7F'},
    {0xCE, U'╬', U'\U0001FB7C'}, {0xD2, U'╥', U'\U0001FB80'},
    {0xD1, U'╤', U'▎'}, {0xD3, U'╙', U'▀'},
    {0xD6, U'╓', U'▗'}, {0xD7, U'╫', U'▘'}, {0xD8, U'╪', U'▝'}, {0xD9, U'┘', U'▖'},
    // Codes the set leaves alone keep their standard character under it.
    {0xDB, U'█', U'█'}, {0xDC, U'▄', U'▄'}, {0xDF, U'▀', U'▀'}, {0xFE, U'■', U'■'}, {'A', U'A', U'A'},
    // Control codes show their PC glyphs.
    {0x00, U' ', U' '}, {0x07, U'•', U'•'}, {0x1B, U'←', U'←'}, {0x7F, U'⌂', U'⌂'},
};
// clang-format on

TEST(TerminalGlyphs, EachCodeShowsItsCharacterInEitherFont) {
    for (const GlyphCase& c : kGlyphs) {
        // The code is widened to int because a uint8_t would be streamed as a character, not as a
        // hexadecimal number.
        SCOPED_TRACE(::testing::Message() << "code 0x" << std::hex << int{c.code});
        EXPECT_EQ(terminal_glyph(c.code, false), c.standard);
        EXPECT_EQ(terminal_glyph(c.code, true), c.custom);
    }
}

TEST(TerminalGlyphs, NoCodeShowsAsAControlCharacter) {
    // The counter is an int since a uint8_t wraps from 255 to 0 and the loop would never end.
    for (int code = 0; code < 256; ++code) {
        for (const bool custom : {false, true}) {
            const char32_t shown = terminal_glyph(static_cast<std::uint8_t>(code), custom);
            // Rules out the three ranges a terminal may act on instead of showing: below 0x20,
            // 0x7F, and 0x80 to 0x9F. Code 0x1B, for example, has to come out as an arrow, U+2190,
            // because a raw 0x1B would start an escape sequence.
            EXPECT_TRUE(shown >= 0x20 && shown != 0x7F && !(shown >= 0x80 && shown < 0xA0))
                << "code " << code << (custom ? " (custom)" : "");
        }
    }
}

TEST(TerminalGlyphs, OnlyTheCodesLoadedOnTheScreenUseTheCustomSet) {
    ScreenModel screen;
    // The same empty bitmap serves for both codes, so the expected characters can only follow from
    // which codes were loaded, not from the pixels. 0x5B and 0xC4 are not loaded and must keep
    // their standard characters even while others are custom.
    const GlyphBitmap bitmap{};
    screen.load_glyphs(0x40, {&bitmap, 1});
    screen.load_glyphs(0xD9, {&bitmap, 1});
    GlyphTable table = terminal_glyphs(screen);
    EXPECT_EQ(table[0x40], U'Ž');
    EXPECT_EQ(table[0xD9], U'▖');
    EXPECT_EQ(table[0x5B], U'[');
    EXPECT_EQ(table[0xC4], U'─');
    screen.reset_font();
    // The table is asked for again after the reset, and both loaded codes must be back at their
    // standard characters.
    table = terminal_glyphs(screen);
    EXPECT_EQ(table[0x40], U'@');
    EXPECT_EQ(table[0xD9], U'┘');
}

TEST(TerminalGlyphs, TheTerminalsOwnVariablesChooseTheRepertoire) {
    struct TermCase {
        const char* what;
        TerminalEnvironment environment;
        GlyphRepertoire repertoire;
    };
    // Builds an environment from the defaults, sets TERM, then lets the callable change one more
    // field. The callable is taken as auto&& because each lambda in the table has its own type.
    const auto with = [](std::string term, auto&& set) {
        TerminalEnvironment environment;
        environment.term = std::move(term);
        set(environment);
        return environment;
    };
    const auto nothing_else = [](TerminalEnvironment&) {};
    // Several rows stand on either side of a boundary. VTE 5803 gives the common repertoire and
    // 6000 the full one; Konsole 211202 gives common and 220400 full. "linux-m1" counts as the
    // console while "linuxish" does not, so a plain prefix match on "linux" would fail here.
    const TermCase cases[] = {
        {"the Linux console", with("linux", nothing_else), GlyphRepertoire::linux_console},
        {"its variants", with("linux-16color", nothing_else), GlyphRepertoire::linux_console},
        {"another variant", with("linux-m1", nothing_else), GlyphRepertoire::linux_console},
        {"GNU screen on the console", with("screen.linux", nothing_else), GlyphRepertoire::linux_console},
        {"the console wins over what a parent terminal left behind",
         with("linux", [](TerminalEnvironment& e) { e.vte_version = "7200"; }), GlyphRepertoire::linux_console},
        {"xterm", with("xterm-256color", nothing_else), GlyphRepertoire::common},
        {"GNU screen", with("screen", nothing_else), GlyphRepertoire::common},
        {"not the console", with("linuxish", nothing_else), GlyphRepertoire::common},
        {"no TERM", with("", nothing_else), GlyphRepertoire::common},
        {"VTE 0.60", with("xterm-256color", [](TerminalEnvironment& e) { e.vte_version = "6000"; }),
         GlyphRepertoire::full},
        {"VTE 0.76", with("xterm-256color", [](TerminalEnvironment& e) { e.vte_version = "7600"; }),
         GlyphRepertoire::full},
        {"VTE 0.58", with("xterm-256color", [](TerminalEnvironment& e) { e.vte_version = "5803"; }),
         GlyphRepertoire::common},
        {"Konsole 22.04", with("xterm-256color", [](TerminalEnvironment& e) { e.konsole_version = "220400"; }),
         GlyphRepertoire::full},
        {"Konsole 21.12", with("xterm-256color", [](TerminalEnvironment& e) { e.konsole_version = "211202"; }),
         GlyphRepertoire::common},
        {"kitty", with("xterm-kitty", nothing_else), GlyphRepertoire::full},
        {"foot", with("foot", nothing_else), GlyphRepertoire::full},
        {"foot with its direct-colour entry", with("foot-direct", nothing_else), GlyphRepertoire::full},
        {"WezTerm", with("xterm-256color", [](TerminalEnvironment& e) { e.term_program = "WezTerm"; }),
         GlyphRepertoire::full},
        {"another TERM_PROGRAM", with("xterm-256color", [](TerminalEnvironment& e) { e.term_program = "tmux"; }),
         GlyphRepertoire::common},
        {"Windows Terminal", with("xterm-256color", [](TerminalEnvironment& e) { e.windows_terminal = true; }),
         GlyphRepertoire::full},
        {"a version that is no number", with("xterm", [](TerminalEnvironment& e) { e.vte_version = "new"; }),
         GlyphRepertoire::common},
    };
    for (const TermCase& c : cases) EXPECT_EQ(glyph_repertoire_of(c.environment), c.repertoire) << c.what;
}

// The Unicode characters of a console font of the machine (console-setup's), or nothing when
// it is not installed.
std::optional<UnicodeGlyphs> console_font(const std::string& name) {
    const std::filesystem::path file = "/usr/share/consolefonts/" + name + ".psf.gz";
    if (!std::filesystem::exists(file)) return std::nullopt;
    const kalendici::testing::InScratchDirectory directory;
    // The shell writes font.psf and read_bytes reads it by the same relative name, so both must
    // run in the same current directory. A failed unpacking is treated like a font that is not
    // installed.
    if (kalendici::testing::run_command("zcat '" + file.string() + "' > font.psf").status != 0) return std::nullopt;
    const std::string bytes = kalendici::testing::read_bytes("font.psf");
    std::string fault;
    std::optional<UnicodeGlyphs> glyphs =
        parse_psf({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, fault);
    // A font that is present but cannot be parsed fails the test here, with the parser's reason.
    // The caller then skips on the empty result, but a failure already recorded still counts.
    EXPECT_TRUE(glyphs) << file << ": " << fault;
    return glyphs;
}

// On the console, every frame, block and marker the screens draw, in either font, is a
// character the console's fonts hold: Uni2-VGA16 (the widest of console-setup's VGA fonts)
// holds every character of the standard font too, and Lat2-Terminus16 (the one for Croatian)
// every one the screens draw.
TEST(TerminalGlyphs, OnTheLinuxConsoleEveryDrawnCharacterIsInItsFonts) {
    const auto uni2 = console_font("Uni2-VGA16");
    const auto lat2 = console_font("Lat2-Terminus16");
    if (!uni2 || !lat2) GTEST_SKIP() << "console-setup's fonts are not installed";
    // Requires the character in both fonts. In the message, a character that Lat2 holds must be
    // the one Uni2 lacks, since the expectation failed; otherwise Lat2 is named.
    const auto expect_in_fonts = [&](std::uint8_t code, bool custom) {
        const char32_t shown = terminal_glyph(code, custom, GlyphRepertoire::linux_console);
        EXPECT_TRUE(lat2->contains(shown) && uni2->contains(shown))
            << "U+" << std::hex << static_cast<unsigned>(shown) << " for code 0x" << int{code}
            << (custom ? " (custom)" : "") << " missing from "
            << (lat2->contains(shown) ? "Uni2-VGA16" : "Lat2-Terminus16");
    };
    // The screens draw with the custom set in force, the help with the standard font.
    for (const GlyphCase& c : kGlyphs)
        if (c.custom != c.standard) expect_in_fonts(c.code, true);
    // These three have the same character in both columns of kGlyphs, so the loop above passes
    // over them and they are asked for here.
    for (const std::uint8_t code : {0x10, 0x11, 0xFE}) expect_in_fonts(code, false);
    // This range holds the shades, frame lines and blocks of the PC character set, 48 codes,
    // checked in full with both fonts and not only where kGlyphs has an entry.
    for (int code = 0xB0; code <= 0xDF; ++code) {
        expect_in_fonts(static_cast<std::uint8_t>(code), false);
        expect_in_fonts(static_cast<std::uint8_t>(code), true);
    }
    // Only Uni2 is asked here: Lat2 need not hold the whole standard font, just the characters
    // checked above.
    for (int code = 0x20; code <= 0xFF; ++code) {
        const char32_t shown = terminal_glyph(static_cast<std::uint8_t>(code), false, GlyphRepertoire::linux_console);
        EXPECT_TRUE(uni2->contains(shown)) << "Uni2-VGA16 lacks U+" << std::hex << static_cast<unsigned>(shown);
    }
}

// The characters a font file's character map holds, as fontTools reads them; nothing when the
// font or fontTools is not installed.
std::optional<std::set<char32_t>> font_characters(const std::string& file) {
    // The file is looked for first, so Python is not started for a font that is missing.
    if (!std::filesystem::exists(file) || !kalendici::testing::python_has("fontTools")) return std::nullopt;
    // The script and the path are each in single quotes for the shell, so a path must not contain
    // one. Unpacking the character map into print writes its keys, the code points, as decimal
    // numbers separated by spaces.
    const kalendici::testing::CommandResult result = kalendici::testing::run_command(
        kalendici::testing::system_python() +
        " -c 'import sys\nfrom fontTools.ttLib import TTFont\nprint(*TTFont(sys.argv[1]).getBestCmap())' '" + file +
        "'");
    if (result.status != 0) return std::nullopt;
    std::set<char32_t> characters;
    std::istringstream numbers(result.output);
    // Reads until no number is left. For instance, 9658 becomes U+25BA, the character expected for
    // code 0x10.
    for (unsigned long number; numbers >> number;) characters.insert(static_cast<char32_t>(number));
    return characters;
}

// Where the common repertoire is in force, every code in either font is a character that each
// of the common monospace fonts holds, so that none shows as a box or from another font.
TEST(TerminalGlyphs, InTheCommonRepertoireEveryCharacterIsInEachCommonFont) {
    const char* const fonts[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/hack/Hack-Regular.ttf",
        "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
    };
    for (const char* const font : fonts) {
        SCOPED_TRACE(font);
        const std::optional<std::set<char32_t>> characters = font_characters(font);
        // The skip returns from the whole test, not just from this round of the loop, so the fonts
        // listed after a missing one are not checked.
        if (!characters) GTEST_SKIP() << font << " or fontTools is not installed";
        for (int code = 0; code < 256; ++code)
            for (const bool custom : {false, true}) {
                const char32_t shown = terminal_glyph(static_cast<std::uint8_t>(code), custom, GlyphRepertoire::common);
                EXPECT_TRUE(characters->contains(shown)) << "U+" << std::hex << static_cast<unsigned>(shown)
                                                         << " for code 0x" << code << (custom ? " (custom)" : "");
            }
    }
}

TEST(TerminalGlyphs, TheCommonRepertoireKeepsWhatTheFontsHold) {
    // The letters, the edges and quadrants stay; only the corners of one eighth and the icons
    // change.
    for (const std::uint8_t code : {0x40, 0x5C, 0x7E, 0xC4, 0xCD, 0xCA, 0xCF, 0xD1, 0xD3, 0xD6, 0xD9, 0x10, 0xAF})
        EXPECT_EQ(terminal_glyph(code, true, GlyphRepertoire::common), terminal_glyph(code, true)) << int{code};
    // Each corner falls back to a single edge. 0xC2 is U+1FB7D in full, left and upper eighths,
    // and becomes the left quarter block; 0xCB keeps a right edge and 0xD2 a lower one.
    EXPECT_EQ(terminal_glyph(0xC2, true, GlyphRepertoire::common), U'\u258E');
    EXPECT_EQ(terminal_glyph(0xCB, true, GlyphRepertoire::common), U'\u2595');
    EXPECT_EQ(terminal_glyph(0xD2, true, GlyphRepertoire::common), U'\u2581');
    // The replacements themselves are left open, but these two icons must stay distinguishable
    // from each other.
    EXPECT_NE(terminal_glyph(0xAE, true, GlyphRepertoire::common), terminal_glyph(0xF4, true, GlyphRepertoire::common));
    for (int code = 0x20; code < 0x7F; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(terminal_glyph(byte, false, GlyphRepertoire::common), terminal_glyph(byte, false));
    }
}

TEST(TerminalGlyphs, ElsewhereNothingIsReplaced) {
    for (int code = 0; code < 256; ++code)
        for (const bool custom : {false, true}) {
            const auto byte = static_cast<std::uint8_t>(code);
            // This also pins the default: leaving the repertoire out means the full one, which the
            // other tests rely on when they call terminal_glyph with two arguments.
            EXPECT_EQ(terminal_glyph(byte, custom, GlyphRepertoire::full), terminal_glyph(byte, custom));
        }
}

TEST(TerminalGlyphs, TheRendererWritesTheConsolesCharacters) {
    ScreenModel screen;
    const GlyphBitmap bitmap{};
    screen.load_glyphs(0xC2, {&bitmap, 1});
    // Only 0xC2 was loaded, so the text mixes a custom character with a standard one, 0xDC. Both
    // cells share one attribute, and the searches below expect their characters side by side with
    // no escape sequence between them.
    screen.write(0, 0, "\xC2\xDC", 0x07);
    TerminalRenderer on_console(ColourDepth::ansi16, GlyphRepertoire::linux_console);
    const std::string console_frame = on_console.render(screen, {});
    EXPECT_NE(console_frame.find("\u250C\u2588"), std::string::npos) << "a corner, then a whole block";
    // The repertoire is given at construction, so the comparison needs a second renderer. Without
    // the argument, the same two cells keep the corner U+1FB7D and the lower half block U+2584.
    TerminalRenderer elsewhere(ColourDepth::ansi16);
    const std::string frame = elsewhere.render(screen, {});
    EXPECT_NE(frame.find("\U0001FB7D\u2584"), std::string::npos);
}

}  // namespace
}  // namespace kalendici::platform
