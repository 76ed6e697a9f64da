// POTRAGA, the find dialog: the first person in birthday order whose name begins with the typed
// text, without regard to case or outer blanks, is shown highlighted on the first data row.
#include <string>

#include "entry/dialog_parts.h"
#include "entry/dialogs.h"
#include "entry/field_editor.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/croatian_text.h"
#include "toolkit/frames.h"

namespace kalendici::entry {

namespace {

using toolkit::set_colour;

constexpr std::size_t kSearchWidth = 35;
constexpr std::string_view kFieldColour = "N/W*";
constexpr int kFieldRow = 12;
constexpr int kFieldColumn = 22;

constexpr std::string_view kTitle = "              Tra`enje               ";
constexpr std::string_view kNotFound = "Ime nije prona|eno u bazi!";

// The sunken edges around the search field, in "N/G".
std::span<const DialogText> field_edges() {
    static const DialogText texts[] = {
        {11, kCentred, toolkit::replicate('\xCD', 35)},
        {13, kCentred, toolkit::replicate('\xD2', 35)},
        {12, 21, "\xD1"},
        {12, 57, "\xD1"},
    };
    return texts;
}

// The window drawn again in "N/W" when nothing is found; the message box below it gets a
// separator in place of its top edge.
std::span<const DialogText> not_found_edges() {
    static const DialogText texts[] = {
        {11, kCentred, toolkit::replicate('\xCD', 35)},
        {12, 21, "\xD1"},
        {12, 57, "\xD1"},
    };
    return texts;
}
std::span<const DialogText> message_separator() {
    static const DialogText texts[] = {
        {13, kCentred, join({"\xCF", toolkit::replicate('\xC4', 35), "\xCA"})},
    };
    return texts;
}
constexpr int kMessageRow = 14;

bool all_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

void draw_window(platform::Console& console, std::string_view colours) {
    toolkit::CNTWINBOX(console, 36, 3, colours);
    set_colour(console, "W+/R");
    toolkit::SAYCENTER(console, 10, kTitle);
    set_colour(console, colours);
}

void show_not_found(platform::Console& console, std::string_view DJ) {
    draw_window(console, "N/W");
    draw_texts(console, not_found_edges());
    toolkit::say(console, kFieldRow, kFieldColumn, toolkit::replicate(' ', kSearchWidth), kFieldColour);
    toolkit::say(console, kFieldRow, kFieldColumn, DJ, kFieldColour);
    toolkit::MYBOX(console, 13, 21, 15, 57, "N/W");
    draw_texts(console, message_separator());
    set_colour(console, "R/W");
    toolkit::SAYCENTER(console, kMessageRow, kNotFound);
    error_pause(console);
}

}  // namespace

void POTRAGA(EntryState& state) {
    platform::Console& console = state.console;
    std::string DJ(kSearchWidth, ' ');  // DJ: the text of the search field
    // ZAPIS (record): the highlighted person's place, where an empty search returns.
    const long ZAPIS = state.table.position();

    draw_window(console, "N/G");
    draw_texts(console, field_edges());

    toolkit::set_cursor_visible(console, true);
    // Over the list, the mouse takes the search field only.
    const platform::ClickLayer clicks(console.screen().clicks());
    FieldEditor GETLIST(console, {{"DJ", DJ}});  // GETLIST (the list of gets)
    console.screen().move_cursor(kFieldRow, kFieldColumn);
    GETLIST.GET("dj");
    GETLIST.COLOR(kFieldColour);
    GETLIST.READ();
    GETLIST.CLEAR();

    if (console.last_key() == platform::key::kEscape || all_blank(DJ)) {
        state.table.go_first();
        state.table.skip(ZAPIS);
        state.TB.REFRESHALL();
        set_colour(console, "N/W");
        toolkit::set_cursor_visible(console, false);
        return;
    }

    toolkit::set_cursor_visible(console, false);
    state.TB.GOTOP();
    // The stored name is cut to the width of the search field before it is compared.
    const std::string wanted = toolkit::CROUPPER(DJ);
    const bool found = state.table.find_first(
        [&](std::string_view name) { return toolkit::croupper_begins_with(name.substr(0, kSearchWidth), wanted); });
    if (found) {
        state.TB.REFRESHALL();
    } else {
        show_not_found(console, DJ);
        state.TB.GOTOP();
        state.TB.REFRESHALL();
    }
    toolkit::set_cursor_visible(console, false);
    set_colour(console, "N/W");
}

}  // namespace kalendici::entry
