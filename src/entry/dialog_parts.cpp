#include "entry/dialog_parts.h"

#include "toolkit/console_output.h"
#include "toolkit/frames.h"

namespace kalendici::entry {

namespace {

constexpr double kErrorWaitSeconds = 3;

}  // namespace

std::string join(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces) joined.append(piece);
    return joined;
}

void draw_texts(platform::Console& console, std::span<const DialogText> texts) {
    for (const DialogText& piece : texts) {
        if (piece.column == kCentred)
            toolkit::SAYCENTER(console, piece.row, piece.text);
        else
            toolkit::say(console, piece.row, piece.column, piece.text);
    }
}

void error_pause(platform::Console& console) {
    toolkit::BUZZER(console);
    // Over the dialog a click only ends the wait, and is one key, as a key is.
    const platform::ClickLayer clicks(console.screen().clicks(), platform::any_click_is_a_key());
    console.wait_key(kErrorWaitSeconds);
}

}  // namespace kalendici::entry
