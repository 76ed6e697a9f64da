#include "platform/terminal/screen_text.h"

#include "platform/base/cp437.h"
#include "platform/terminal/terminal_glyphs.h"

namespace kalendici::platform {

std::string screen_text(const ScreenModel& screen) {
    const GlyphTable glyphs = terminal_glyphs(screen);
    std::string text;
    std::size_t end_of_last_row = 0;
    for (int row = 0; row < kRows; ++row) {
        int columns = kColumns;
        while (columns > 0 && glyphs[screen.cell(row, columns - 1).code] == U' ') --columns;
        for (int column = 0; column < columns; ++column) append_utf8(text, glyphs[screen.cell(row, column).code]);
        text += '\n';
        if (columns > 0) end_of_last_row = text.size();
    }
    text.resize(end_of_last_row);
    return text;
}

}  // namespace kalendici::platform
