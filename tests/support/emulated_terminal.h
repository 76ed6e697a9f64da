// A real terminal emulator (libvterm) to feed the bytes a backend writes and read back what a
// user would see: each cell's character and colours, the cursor, the screen in use.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/terminal_colours.h"

struct VTerm;
struct VTermScreen;

namespace kalendici::platform {

class EmulatedTerminal {
public:
    // The 16 ANSI colours are set to the shades the renderer picks them by.
    EmulatedTerminal(int rows, int columns);
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);
    int rows() const;
    int columns() const;

    char32_t character(int row, int column) const;
    Rgb8 foreground(int row, int column) const;
    Rgb8 background(int row, int column) const;
    // The palette index the cell's colour was given by, -1 for a colour given as RGB.
    int foreground_index(int row, int column) const;
    int background_index(int row, int column) const;
    bool blinking(int row, int column) const;
    // The row's characters as UTF-8, trailing blanks trimmed.
    std::string row_text(int row) const;

    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    // The program asked for reports of the mouse's buttons.
    bool mouse_reporting() const { return mouse_reporting_; }
    // The bytes the terminal sends for the mouse's button at a cell (1 the first, 4 and 5 the
    // wheel's notches), pressed or let go, in the form the program asked for: nothing while it
    // asked for no reports, as a terminal sends nothing then.
    std::string mouse_button(int row, int column, int button, bool pressed);
    // Lines that scrolled off the top since the start.
    int scrolled_lines() const { return scrolled_lines_; }

private:
    static int on_property(int property, void* value, void* self);
    static int on_scroll_out(int columns, const void* cells, void* self);

    VTerm* terminal_;
    VTermScreen* screen_;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    bool mouse_reporting_ = false;
    int scrolled_lines_ = 0;
};

}  // namespace kalendici::platform
