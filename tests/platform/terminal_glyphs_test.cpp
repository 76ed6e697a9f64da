/*
 * Checks which Unicode character stands for each screen code, first code by code for the standard
 * font and the custom set, then through a ScreenModel on which only some codes were redefined.
 * terminal_glyph answers for one code and a font flag, while terminal_glyphs builds a table for a
 * whole screen from the codes loaded on it. That table is a snapshot, so it has to be built again
 * after the font changes.
 */
#include "platform/terminal_glyphs.h"

#include <gtest/gtest.h>

namespace kalendici::platform {
namespace {

// Where the custom set leaves a code alone, both characters are the same.
struct GlyphCase {
    std::uint8_t code;
    char32_t standard;
    char32_t custom;
};

// The characters of the standard font and, for the codes the custom set redefines, of the set.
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

TEST(TerminalGlyphs, EachCodeShowsItsCharacterInEitherFont) {
    for (const GlyphCase& c : kGlyphs) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{c.code});
        EXPECT_EQ(terminal_glyph(c.code, false), c.standard);
        EXPECT_EQ(terminal_glyph(c.code, true), c.custom);
    }
}

TEST(TerminalGlyphs, NoCodeShowsAsAControlCharacter) {
    for (int code = 0; code < 256; ++code) {
        for (const bool custom : {false, true}) {
            const char32_t shown = terminal_glyph(static_cast<std::uint8_t>(code), custom);
            // Covers all 256 codes in both fonts, since a control character here would be sent to
            // the terminal as a command. The ranges shut out are 0x00 to 0x1F, 0x7F and 0x80 to
            // 0x9F.
            EXPECT_TRUE(shown >= 0x20 && shown != 0x7F && !(shown >= 0x80 && shown < 0xA0))
                << "code " << code << (custom ? " (custom)" : "");
        }
    }
}

TEST(TerminalGlyphs, OnlyTheCodesLoadedOnTheScreenUseTheCustomSet) {
    ScreenModel screen;
    const GlyphBitmap bitmap{};
    screen.load_glyphs(0x40, {&bitmap, 1});
    screen.load_glyphs(0xD9, {&bitmap, 1});
    GlyphTable table = terminal_glyphs(screen);
    EXPECT_EQ(table[0x40], U'Ž');
    EXPECT_EQ(table[0xD9], U'▖');
    // 0x5B has a custom character, Š, but was not loaded, so it must stay standard: loading one
    // code does not switch the whole font.
    EXPECT_EQ(table[0x5B], U'[');
    EXPECT_EQ(table[0xC4], U'─');
    screen.reset_font();
    // The earlier table still holds the custom characters; only a new one shows the reset.
    table = terminal_glyphs(screen);
    EXPECT_EQ(table[0x40], U'@');
    EXPECT_EQ(table[0xD9], U'┘');
}

}  // namespace
}  // namespace kalendici::platform
