// What the three dialogs share: their decoration as tables of texts, and the pause after an
// error message.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace kalendici::entry {

// One piece of a dialog's decoration, written in the current colour at (row, column), or
// centred on the row with SAYCENTER when the column is kCentred. A dialog keeps its pieces in
// a function's static, made at its first draw: the reminder, in the same program, never draws
// a dialog, and its start makes none of their texts.
struct DialogText {
    int row;
    int column;
    std::string text;
};
inline constexpr int kCentred = -1;

// The pieces one after another.
std::string join(std::initializer_list<std::string_view> pieces);
void draw_texts(platform::Console& console, std::span<const DialogText> texts);

// After an error message: the error tone, then a wait of up to 3 seconds for a key or a click,
// which is discarded.
void error_pause(platform::Console& console);

}  // namespace kalendici::entry
