/*
 * Wraps a libvterm terminal so that a test can feed it a program's output and look at the
 * resulting screen. Bytes given to feed change libvterm's own grid of cells, and the cell, size
 * and cursor getters query that state afresh at each call. Cursor visibility, the screen in use,
 * mouse reporting and the count of scrolled lines come the other way: libvterm calls back and the
 * handlers store them in the object.
 */
#include "support/emulated_terminal.h"

#include <vterm.h>

#include "platform/base/cp437.h"

namespace kalendici::platform {

namespace {

VTermScreenCell cell_at(VTermScreen* screen, int row, int column) {
    // Zeroed first, so a position outside the screen, where libvterm fills nothing in, reads as an
    // empty cell.
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell;
}

Rgb8 as_rgb(VTermScreen* screen, VTermColor colour) {
    // Converts in place, which is why the colour is taken by value; an indexed colour is looked up
    // in the palette the constructor set.
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rows, int columns) : terminal_(vterm_new(rows, columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    // Static because libvterm keeps the pointer, not a copy of the table. The lambdas adapt its
    // typed callbacks to the handlers, whose int and void* parameters keep vterm.h out of the
    // header.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks table{};
        table.settermprop = [](VTermProp property, VTermValue* value, void* self) {
            return on_property(property, value, self);
        };
        table.sb_pushline = [](int columns, const VTermScreenCell* cells, void* self) {
            return on_scroll_out(columns, cells, self);
        };
        return table;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm has no second buffer and ignores a program's switch to the alternate
    // screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    VTermState* state = vterm_obtain_state(terminal_);
    for (int index = 0; index < 16; ++index) {
        const Rgb8 shade = ansi16_rgb(index);
        VTermColor colour;
        vterm_color_rgb(&colour, shade.red, shade.green, shade.blue);
        vterm_state_set_palette_color(state, index, &colour);
    }
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(terminal_); }

void EmulatedTerminal::feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void EmulatedTerminal::resize(int rows, int columns) { vterm_set_size(terminal_, rows, columns); }

char32_t EmulatedTerminal::character(int row, int column) const { return cell_at(screen_, row, column).chars[0]; }

Rgb8 EmulatedTerminal::foreground(int row, int column) const {
    return as_rgb(screen_, cell_at(screen_, row, column).fg);
}

Rgb8 EmulatedTerminal::background(int row, int column) const {
    return as_rgb(screen_, cell_at(screen_, row, column).bg);
}

int EmulatedTerminal::foreground_index(int row, int column) const {
    const VTermColor colour = cell_at(screen_, row, column).fg;
    // Reads the colour before any conversion to RGB, which would lose the index.
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

int EmulatedTerminal::background_index(int row, int column) const {
    const VTermColor colour = cell_at(screen_, row, column).bg;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

bool EmulatedTerminal::blinking(int row, int column) const { return cell_at(screen_, row, column).attrs.blink != 0; }

int EmulatedTerminal::rows() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(terminal_, &rows, &columns);
    return rows;
}

int EmulatedTerminal::columns() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(terminal_, &rows, &columns);
    return columns;
}

std::string EmulatedTerminal::row_text(int row) const {
    std::string text;
    // Length in bytes, not columns, up to the last non-blank character: "é b" and two blanks make
    // 6 bytes, of which 4 are kept.
    std::size_t kept = 0;
    for (int column = 0; column < columns(); ++column) {
        const char32_t shown = character(row, column);
        append_utf8(text, shown == 0 ? U' ' : shown);
        if (shown != 0 && shown != U' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

int EmulatedTerminal::cursor_row() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return position.row;
}

int EmulatedTerminal::cursor_column() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return position.col;
}

std::string EmulatedTerminal::mouse_button(int row, int column, int button, bool pressed) {
    // libvterm 0.1 reports the mouse whether asked to or not: it is only asked while the
    // program wants reports.
    if (!mouse_reporting_) return {};
    // Empties what is already queued, such as replies to the program's queries, so that the result
    // holds just this mouse event.
    char drained[256];
    while (vterm_output_read(terminal_, drained, sizeof drained) > 0) {
    }
    // The button call takes no position, so the pointer has to be moved first.
    vterm_mouse_move(terminal_, row, column, VTERM_MOD_NONE);
    vterm_mouse_button(terminal_, button, pressed, VTERM_MOD_NONE);
    std::string bytes(256, '\0');
    bytes.resize(vterm_output_read(terminal_, bytes.data(), bytes.size()));
    return bytes;
}

int EmulatedTerminal::on_property(int property, void* value, void* self) {
    auto* terminal = static_cast<EmulatedTerminal*>(self);
    // A union: the property decides which member is valid, boolean for the first two and number
    // for the mouse mode.
    const auto* given = static_cast<const VTermValue*>(value);
    if (property == VTERM_PROP_CURSORVISIBLE) terminal->cursor_visible_ = given->boolean != 0;
    if (property == VTERM_PROP_ALTSCREEN) terminal->alternate_screen_ = given->boolean != 0;
    if (property == VTERM_PROP_MOUSE) terminal->mouse_reporting_ = given->number != VTERM_PROP_MOUSE_NONE;
    return 1;
}

int EmulatedTerminal::on_scroll_out(int, const void*, void* self) {
    ++static_cast<EmulatedTerminal*>(self)->scrolled_lines_;
    return 1;
}

}  // namespace kalendici::platform
