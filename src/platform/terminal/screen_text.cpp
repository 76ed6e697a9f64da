#include "platform/terminal/screen_text.h"

#include <array>
#include <cstring>

#include "platform/base/cp437.h"
#include "platform/terminal/terminal_glyphs.h"

namespace kalendici::platform {

std::string screen_text(const ScreenModel& screen) {
    const GlyphTable glyphs = terminal_glyphs(screen);
    // Each code's character in UTF-8, encoded once rather than at every cell.
    std::array<Utf8Bytes, 256> encoded;
    for (std::size_t code = 0; code < encoded.size(); ++code) encoded[code] = utf8_bytes(glyphs[code]);

    // Each row's width without its trailing blanks, and the length of the text down to the
    // last row that is not blank.
    std::array<int, kRows> widths{};
    int rows = 0;
    std::size_t length = 0;
    std::size_t end_of_last_row = 0;
    for (int row = 0; row < kRows; ++row) {
        int& columns = widths[static_cast<std::size_t>(row)];
        columns = kColumns;
        while (columns > 0 && glyphs[screen.cell(row, columns - 1).code] == U' ') --columns;
        for (int column = 0; column < columns; ++column) length += encoded[screen.cell(row, column).code].length;
        ++length;  // the row's "\n"
        if (columns > 0) {
            rows = row + 1;
            end_of_last_row = length;
        }
    }

    // Written in place, each character's four bytes at once and as many kept as it has: the
    // text has room for the last character's spare bytes until its end is cut.
    constexpr std::size_t kSpareBytes = sizeof(Utf8Bytes::bytes) - 1;
    std::string text(end_of_last_row + kSpareBytes, '\0');
    char* out = text.data();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < widths[static_cast<std::size_t>(row)]; ++column) {
            const Utf8Bytes& character = encoded[screen.cell(row, column).code];
            std::memcpy(out, character.bytes.data(), character.bytes.size());
            out += character.length;
        }
        *out++ = '\n';
    }
    text.resize(end_of_last_row);
    return text;
}

}  // namespace kalendici::platform
