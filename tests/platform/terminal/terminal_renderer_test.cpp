/*
 * Feeds the bytes of TerminalRenderer to an emulated terminal and compares the emulator's cells,
 * cursor and scroll count with the ScreenModel they were rendered from. A renderer remembers the
 * last frame and sends only differences after it, so each test pairs a new renderer with a new
 * emulator and feeds the outputs in order. busy_screen makes the model for the cell comparisons at
 * several colour depths and terminal sizes. The last tests read the bytes themselves, for stray
 * control characters and for the exact sequences of single cells.
 */
#include "platform/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_glyphs.h"
#include "support/emulated_terminal.h"

namespace kalendici::platform {
namespace {

// Loading this under a code makes the code count as redefined. The character expected for it comes
// from terminal_glyphs by code, so the rows drawn here do not matter to the comparison.
constexpr GlyphBitmap kSomeGlyph{0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x66};

// How a terminal of that depth is given a palette entry's colour: as RGB in 24 bits, else as
// an index. The 256-colour indexes are compared as indexes because libvterm's 6×6×6 cube has
// other levels than xterm's; the 16 ANSI colours are set in the emulator to the shades they are
// picked by, so their RGB is compared too.
struct TerminalColour {
    // The palette index the terminal was given, or -1 when the colour came as 24-bit RGB.
    int index;
    Rgb8 rgb;
    bool operator==(const TerminalColour&) const = default;
};

// With 256 colours the RGB part stays at zero and only the index counts; with 16 both are filled
// in; in direct colour the index must be -1, so a cell coloured by index fails even if its shade
// is right.
TerminalColour wanted_colour(ColourDepth depth, Rgb63 entry) {
    const Rgb8 exact = to_rgb8(entry);
    if (depth == ColourDepth::indexed256) return {nearest_xterm256(exact), {}};
    if (depth == ColourDepth::ansi16) return {nearest_ansi16(exact), ansi16_rgb(nearest_ansi16(exact))};
    return {-1, exact};
}

// Must drop the same part as wanted_colour: if the emulator's RGB were kept for 256 colours, it
// would be compared with the zeros there and right cells would fail.
TerminalColour shown_colour(ColourDepth depth, int index, Rgb8 rgb) {
    if (depth == ColourDepth::indexed256) return {index, {}};
    return {index, rgb};
}

// Prints index/red,green,blue: the standard red sent in 24 bits reads "-1/170,0,0".
std::string describe(TerminalColour colour) {
    return std::to_string(colour.index) + "/" + std::to_string(colour.rgb.red) + "," +
           std::to_string(colour.rgb.green) + "," + std::to_string(colour.rgb.blue);
}

// Every cell of the part of the model that fits shows its character, colours and blinking.
void expect_terminal_shows(const EmulatedTerminal& terminal, const ScreenModel& screen, ColourDepth depth,
                           int rows = kRows, int columns = kColumns) {
    // Built from the model's present font state, so the expected characters follow glyphs loaded
    // or reset since the last frame.
    const GlyphTable glyphs = terminal_glyphs(screen);
    int faults = 0;
    // Both limits are needed: a smaller terminal has no cells for the rest of the model, and a
    // larger one has cells the model does not.
    for (int row = 0; row < rows && row < kRows; ++row) {
        for (int column = 0; column < columns && column < kColumns; ++column) {
            const Cell cell = screen.cell(row, column);
            // Bit 7 of an attribute has two meanings: blinking in blink mode, otherwise the high
            // bit of the background. Attribute 0xC7 is background 4 and blinking in blink mode,
            // background 12 and steady without it.
            const bool blink = screen.blink_mode() && (cell.attribute & 0x80) != 0;
            const int background = (cell.attribute >> 4) & (screen.blink_mode() ? 0x07 : 0x0F);
            const TerminalColour foreground_wanted = wanted_colour(depth, screen.palette()[cell.attribute & 0x0F]);
            const TerminalColour background_wanted =
                wanted_colour(depth, screen.palette()[static_cast<std::size_t>(background)]);
            const TerminalColour foreground_shown =
                shown_colour(depth, terminal.foreground_index(row, column), terminal.foreground(row, column));
            const TerminalColour background_shown =
                shown_colour(depth, terminal.background_index(row, column), terminal.background(row, column));
            const bool same = terminal.character(row, column) == glyphs[cell.code] &&
                              foreground_shown == foreground_wanted && background_shown == background_wanted &&
                              terminal.blinking(row, column) == blink;
            if (same) continue;
            ADD_FAILURE() << "cell " << row << "," << column << ": shows U+" << std::hex
                          << static_cast<unsigned>(terminal.character(row, column)) << " want U+"
                          << static_cast<unsigned>(glyphs[cell.code]) << std::dec << ", fg "
                          << describe(foreground_shown) << " want " << describe(foreground_wanted) << ", bg "
                          << describe(background_shown) << " want " << describe(background_wanted) << ", blink "
                          << terminal.blinking(row, column);
            // Five cells are enough to see the pattern; a frame that is wrong throughout would
            // otherwise report each of its cells.
            if (++faults == 5) return;
        }
    }
}

// A screen that uses every code and every attribute, a changed palette and a few custom glyphs.
ScreenModel busy_screen(bool blink_mode) {
    ScreenModel screen;
    screen.set_blink_mode(blink_mode);
    // Both values wrap at 256. Row 1, column 0 gets code 80 (0x50) and attribute 37 (0x25); row 3,
    // column 16 is cell 256 and starts again at code 0.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            screen.put(row, column, static_cast<std::uint8_t>(row * kColumns + column),
                       static_cast<std::uint8_t>(row * 37 + column * 11));
    // These entries are used by foregrounds and backgrounds alike, so a renderer that kept to the
    // standard palette would show wrong colours in many cells.
    screen.set_palette_entry(2, {45, 45, 45});
    screen.set_palette_entry(6, {55, 55, 55});
    screen.set_palette_entry(3, {30, 60, 60});
    // A span of one bitmap redefines just the code given. By the custom set these four become Ž,
    // đ, ▔ and ▖, while their neighbours keep the standard font.
    for (const std::uint8_t code : {0x40, 0x7C, 0xC4, 0xD9}) screen.load_glyphs(code, {&kSomeGlyph, 1});
    // The full-frame test expects the cursor at this place, counted from 0.
    screen.move_cursor(3, 10);
    return screen;
}

struct DepthCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    ColourDepth depth;
};

// clang-format off
constexpr DepthCase kDepths[] = {
    {"Direct", ColourDepth::direct},
    {"Indexed256", ColourDepth::indexed256},
    {"Ansi16", ColourDepth::ansi16},
};
// clang-format on

class RendererAtDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(RendererAtDepth, AFullFrameShowsEveryCell) {
    // Both modes are drawn because the same attribute bytes ask for different backgrounds and
    // blinking in each.
    for (const bool blink_mode : {false, true}) {
        SCOPED_TRACE(blink_mode ? "blink mode on" : "blink mode off");
        const ScreenModel screen = busy_screen(blink_mode);
        TerminalRenderer renderer(GetParam().depth);
        EmulatedTerminal terminal(kRows, kColumns);
        // The empty size stands for a terminal that holds the whole model.
        terminal.feed(renderer.render(screen, {}));
        expect_terminal_shows(terminal, screen, GetParam().depth);
        // A character in the bottom-right cell can make a terminal wrap and scroll, which would
        // move every row up by one. The busy screen fills that cell.
        EXPECT_EQ(terminal.scrolled_lines(), 0);
        EXPECT_TRUE(terminal.cursor_visible());
        EXPECT_EQ(terminal.cursor_row(), 3);
        EXPECT_EQ(terminal.cursor_column(), 10);
        // Works only after the first render, whose frame the renderer now holds as the one on the
        // terminal.
        EXPECT_EQ(renderer.render(screen, {}), "") << "an unchanged frame sends nothing";
    }
}

struct Change {
    const char* name;
    // Edits the model between the first frame and the second.
    std::function<void(ScreenModel&)> apply;
    // At most this many bytes may carry it; 0 when it redraws much of the screen.
    std::size_t byte_limit;
};

// clang-format off
const Change kChanges[] = {
    {"one cell", [](ScreenModel& s) { s.put(0, 0, 'x', 0x4F); }, 48},
    {"one row", [](ScreenModel& s) { s.write(12, 0, std::string(kColumns, 'r'), 0x2E); }, kColumns + 64},
    {"the bottom-right cell", [](ScreenModel& s) { s.put(kRows - 1, kColumns - 1, '#', 0x1E); }, 48},
    {"cells in the last column", [](ScreenModel& s) {
         // After a character in the last column a terminal is about to wrap, so the next one lands
         // in the wrong place unless the cursor is positioned afresh.
         for (int row = 0; row < kRows; ++row) s.put(row, kColumns - 1, '|', 0x70);
     }, 0},
    {"a palette entry", [](ScreenModel& s) { s.set_palette_entry(7, {63, 0, 0}); }, 0},
    {"the standard font back", [](ScreenModel& s) { s.reset_font(); }, 0},
    {"blink mode switched", [](ScreenModel& s) { s.set_blink_mode(!s.blink_mode()); }, 0},
    {"the cursor moved", [](ScreenModel& s) { s.move_cursor(20, 79); }, 16},
    {"the cursor hidden", [](ScreenModel& s) { s.set_cursor_visible(false); }, 16},
    {"the screen cleared", [](ScreenModel& s) { s.set_text_mode(); }, 0},
};
// clang-format on

TEST_P(RendererAtDepth, ChangesAfterAFrameShowTheNewModel) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        // Model, renderer and terminal are new for each change, so changes do not add up and every
        // delta starts from the same frame.
        ScreenModel screen = busy_screen(false);
        TerminalRenderer renderer(GetParam().depth);
        EmulatedTerminal terminal(kRows, kColumns);
        // The first frame has to reach the terminal, since the delta leaves out what is already
        // shown there.
        terminal.feed(renderer.render(screen, {}));
        change.apply(screen);
        const std::string delta = renderer.render(screen, {});
        terminal.feed(delta);
        // The whole screen is compared, not just the edited cells. A new palette entry 7 changes
        // no cell's code or attribute, yet each cell drawn in that colour must look different.
        expect_terminal_shows(terminal, screen, GetParam().depth);
        EXPECT_EQ(terminal.scrolled_lines(), 0);
        // Writing a whole row leaves the model's cursor past the last column, where none is shown.
        const bool cursor_shown = screen.cursor_visible() && screen.cursor_column() < kColumns;
        EXPECT_EQ(terminal.cursor_visible(), cursor_shown);
        if (cursor_shown) {
            EXPECT_EQ(terminal.cursor_row(), screen.cursor_row());
            EXPECT_EQ(terminal.cursor_column(), screen.cursor_column());
        }
        // The limits catch a renderer that redraws too much. In 24-bit colour a cell can take 39
        // bytes: 6 to move, as in ESC[4;6H, 32 for both colours and 1 for an ASCII character. The
        // 48 allowed for one cell leave little more than the cursor's return.
        if (change.byte_limit > 0) {
            EXPECT_LE(delta.size(), change.byte_limit);
        }
    }
}

// Ends each test's name with its depth, as in AFullFrameShowsEveryCell/Direct, where gtest would
// otherwise put a number.
INSTANTIATE_TEST_SUITE_P(Depths, RendererAtDepth, testing::ValuesIn(kDepths),
                         [](const testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

TEST(RendererSize, ATerminalOfAnySizeShowsThePartThatFitsWithoutScrolling) {
    const ScreenModel screen = busy_screen(false);
    // The sizes include one row too few, one column too few, an exact fit and a terminal larger
    // than the model.
    for (const TerminalSize size : {TerminalSize{10, 40}, TerminalSize{24, 80}, TerminalSize{25, 79},
                                    TerminalSize{25, 80}, TerminalSize{30, 100}}) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns));
        TerminalRenderer renderer(ColourDepth::direct);
        EmulatedTerminal terminal(size.rows, size.columns);
        terminal.feed(renderer.render(screen, size));
        // A smaller terminal gives its last row to a notice that asks for a larger window.
        const bool too_small = size.rows < kRows || size.columns < kColumns;
        // Lacking a single column costs the last row too: at 25x79 rows 0 to 23 are compared with
        // the model and row 24 holds the notice.
        expect_terminal_shows(terminal, screen, ColourDepth::direct, too_small ? size.rows - 1 : size.rows,
                              size.columns);
        if (too_small) {
            std::u32string last_row;
            for (int column = 0; column < size.columns; ++column) last_row += terminal.character(size.rows - 1, column);
            // One cell for each character, the letters beyond ASCII too, cut at the row's end.
            const std::u32string notice = U" Kalendici trebaju prozor 80x25: povećajte ga ";
            // Each side is cut to the length of the other. The notice has 46 characters, so a
            // 40-column terminal is checked for its first 40, and on an 80-column one the rest of
            // the row is left unchecked.
            EXPECT_EQ(last_row.substr(0, notice.size()), notice.substr(0, last_row.size())) << size.columns;
        }
        EXPECT_EQ(terminal.scrolled_lines(), 0);
        // Columns to the right of the model must stay unwritten, which the emulator reports as
        // character 0. At 30x100 these are columns 80 to 99; at the other sizes the inner loop
        // does not run.
        for (int row = 0; row < size.rows; ++row)
            for (int column = kColumns; column < size.columns; ++column)
                EXPECT_EQ(terminal.character(row, column), 0U) << row << "," << column;
    }
}

TEST(RendererSize, AnEnlargedTerminalGetsTheWholeScreen) {
    ScreenModel screen = busy_screen(false);
    TerminalRenderer renderer(ColourDepth::direct);
    EmulatedTerminal terminal(10, 40);
    terminal.feed(renderer.render(screen, {10, 40}));
    // This text lies outside the 10x40 terminal, so it can appear only if the renderer draws the
    // newly uncovered part from the current model and not from what it last sent.
    screen.write(20, 60, "changed meanwhile", 0x1F);
    terminal.resize(kRows, kColumns);
    // The same renderer now gets the full size. Row 9, where the notice stood, must show the model
    // again as well.
    terminal.feed(renderer.render(screen, {}));
    expect_terminal_shows(terminal, screen, ColourDepth::direct);
}

TEST(RendererCursor, ShownWhereTheModelHasItOnlyWhileVisibleAndOnTheTerminal) {
    struct CursorCase {
        const char* name;
        bool visible;
        int row, column;
        TerminalSize size;
        // Whether a cursor is expected on the terminal; its position is compared only then.
        bool shown;
    };
    // clang-format off
    const CursorCase cases[] = {
        {"visible", true, 7, 33, {}, true},
        {"in the last column", true, 24, 79, {}, true},
        {"hidden", false, 7, 33, {}, false},
        {"beyond a small terminal", true, 20, 70, {10, 40}, false},
        {"past the last column", true, 3, 80, {}, false},
    };
    // clang-format on
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenModel screen;
        screen.write(0, 0, "field", 0x70);
        // Has to follow the write, which moves the model's cursor itself.
        screen.move_cursor(c.row, c.column);
        screen.set_cursor_visible(c.visible);
        TerminalRenderer renderer(ColourDepth::direct);
        EmulatedTerminal terminal(c.size.rows, c.size.columns);
        terminal.feed(renderer.render(screen, c.size));
        EXPECT_EQ(terminal.cursor_visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(terminal.cursor_row(), c.row);
            EXPECT_EQ(terminal.cursor_column(), c.column);
        }
    }
}

// The first byte that would reach the terminal as something other than a printable character
// or one of the renderer's own control sequences; empty when there is none.
std::string first_stray_byte(std::string_view out) {
    std::size_t at = 0;
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and fall
    // into the wrong branches below.
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(out[index]); };
    while (at < out.size()) {
        const unsigned char lead = byte(at);
        if (lead == 0x1B) {
            if (at + 1 >= out.size() || out[at + 1] != '[') return "ESC outside a CSI at " + std::to_string(at);
            at += 2;
            while (at < out.size() && byte(at) >= 0x20 && byte(at) <= 0x3F) ++at;
            // A CSI is ESC [, then bytes 0x20 to 0x3F, then one final byte 0x40 to 0x7E. In
            // ESC[4;6H the loop passes over "4;6" and H ends it.
            if (at >= out.size() || byte(at) < 0x40 || byte(at) > 0x7E)
                return "unfinished CSI at " + std::to_string(at);
            ++at;
        } else if (lead == '\r' || (lead >= 0x20 && lead < 0x7F)) {
            // Carriage return is the one control byte accepted outside a CSI; a line feed or a tab
            // is reported.
            ++at;
        } else if (lead < 0x20 || lead == 0x7F) {
            return "control byte " + std::to_string(lead) + " at " + std::to_string(at);
        } else {
            // Gives the sequence's length by its first byte. Zero marks a byte that cannot start
            // one: a continuation byte, 0x80 to 0xBF, or 0xC0 and 0xC1, which would begin overlong
            // forms.
            const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
            if (length == 0 || at + static_cast<std::size_t>(length) > out.size())
                return "invalid UTF-8 at " + std::to_string(at);
            // The shift keeps the payload bits of the first byte: mask 0x1F for two bytes, 0x0F
            // for three, 0x07 for four. C4 91 gives 4, then 4 * 64 + 0x11 = 0x111, which is đ.
            char32_t code_point = lead & (0x7F >> length);
            for (int index = 1; index < length; ++index) {
                const unsigned char next = byte(at + static_cast<std::size_t>(index));
                if ((next & 0xC0) != 0x80) return "invalid UTF-8 at " + std::to_string(at);
                code_point = (code_point << 6) | (next & 0x3F);
            }
            // Valid UTF-8 can still carry a control: C2 9B decodes to U+009B, which some terminals
            // obey as a CSI.
            if (code_point >= 0x80 && code_point < 0xA0) return "C1 control at " + std::to_string(at);
            at += static_cast<std::size_t>(length);
        }
    }
    return {};
}

TEST(RendererContent, NamesWithControlBytesNeverReachTheTerminalAsControls) {
    struct HostileName {
        const char* name;
        // A std::string with a given length can hold the NUL of one case. Literals below are split
        // after some escapes because a hex escape would swallow a following hex digit, as the c
        // after \x1b.
        std::string bytes;
    };
    // clang-format off
    const HostileName names[] = {
        {"ESC", "Ana\x1b" "c"},
        {"a CSI sequence", "\x1b[2J\x1b[31mMarko"},
        {"BEL", "\x07Ivo\x07"},
        {"C1 controls", "\x9b" "31m\x9d\x90\x85\x8d\x84"},
        {"invalid UTF-8", "\xc3\xff\xe2\x82\xc0\xaf"},
        {"NUL and DEL", std::string("a\0b\x7f", 4)},
        {"line controls", "\x08\r\n\t\x0c\x0b"},
    };
    // clang-format on
    for (const bool custom_font : {false, true}) {
        for (const HostileName& name : names) {
            SCOPED_TRACE(std::string(name.name) + (custom_font ? ", custom font" : ", standard font"));
            ScreenModel screen;
            if (custom_font) screen.load_glyphs(0x40, {&kSomeGlyph, 1});
            TerminalRenderer renderer(ColourDepth::direct);
            EmulatedTerminal terminal(kRows, kColumns);
            // The frame before the name and the delta that brings it are scanned separately, so a
            // reported position belongs to a known output.
            const std::string first = renderer.render(screen, {});
            screen.write(5, 2, name.bytes, 0x70);
            const std::string second = renderer.render(screen, {});
            EXPECT_EQ(first_stray_byte(first), "");
            EXPECT_EQ(first_stray_byte(second), "");
            terminal.feed(first + second);
            // The bytes must also be visible as their PC glyphs, ESC as ← for one; leaving them
            // out would pass the scan but fail here.
            expect_terminal_shows(terminal, screen, ColourDepth::direct);
        }
    }
}

}  // namespace
}  // namespace kalendici::platform

namespace kalendici::platform {
namespace {

// The exact bytes for a few cells after a first frame: the character of each code comes in
// UTF-8 by the font in force, a control byte from a name as its PC glyph, in 24-bit colour.
TEST(RendererBytes, FewCellsAreSentAsTheirCharactersAndColours) {
    struct ByteCase {
        std::uint8_t code;
        bool custom_font;
        const char* utf8;
    };
    // clang-format off
    const ByteCase cases[] = {
        {0x7C, true, "\xC4\x91"},           // đ under the custom set
        {0x7C, false, "|"},                 // the standard vertical line
        {0xCA, true, "\xE2\x96\x95"},       // U+2595, the right edge
        {0xCA, false, "\xE2\x95\xA9"},      // U+2569 in the standard font
        {0x1B, false, "\xE2\x86\x90"},      // ESC from a name: U+2190
        {0x9B, false, "\xC2\xA2"},          // a C1 code from a name: CP437's cent sign
    };
    // clang-format on
    for (const ByteCase& c : cases) {
        ScreenModel screen;
        // With the cursor hidden the delta ends at the character, and the exact comparison needs
        // no cursor sequences.
        screen.set_cursor_visible(false);
        if (c.custom_font) {
            const GlyphBitmap bitmap{};
            screen.load_glyphs(c.code, std::span(&bitmap, 1));
        }
        TerminalRenderer renderer(ColourDepth::direct);
        // The output is dropped on purpose: this call only gives the renderer a frame to compare
        // with, so the next one sends a single cell.
        renderer.render(screen, {});
        // Attribute 0x4F is foreground 15 on background 4.
        screen.put(3, 5, c.code, 0x4F);
        const std::string bytes = renderer.render(screen, {});
        // The int makes the code print as a number; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{c.code});
        // Move to row 4, column 6; bright white on the standard red; the character.
        EXPECT_EQ(bytes, std::string("\x1B[4;6H\x1B[38;2;255;255;255;48;2;170;0;0m") + c.utf8);
    }
}

}  // namespace
}  // namespace kalendici::platform
