// DOD, the add dialog: a name and a birth date typed into a window over the list; a name that is
// already in the table and a text that is no valid date are refused, anything else is appended
// with the name brought to its standard capitalisation.
#include <string>

#include "birthdays/dates.h"
#include "entry/dialog_parts.h"
#include "entry/dialogs.h"
#include "entry/field_editor.h"
#include "platform/base/julian_day.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/croatian_text.h"
#include "toolkit/frames.h"

namespace kalendici::entry {

namespace {

using toolkit::set_colour;

constexpr int kNameWidth = 35;
constexpr std::string_view kEmptyDateText = "  .  .  ";
constexpr std::string_view kDatePicture = "99.99.99";
constexpr std::string_view kFieldColour = "N/W*";

constexpr std::string_view kTitle = "                 Dodavanje                  ";
constexpr std::string_view kNameExists = "Ime ve} postoji u bazi!";
constexpr std::string_view kInvalidDate = "Neispravan format datuma!";

constexpr int kNameRow = 12;
constexpr int kDateRow = 13;
constexpr int kFieldColumn = 26;
constexpr int kMessageRow = 15;

// The labels and the sunken edges around the two fields, in "N/G".
std::span<const DialogText> decoration() {
    static const DialogText texts[] = {
        {12, 19, "Ime  :\xCA"},
        {13, 19, "Datum:\xCA"},
        {11, 26, toolkit::replicate('\xCD', 35)},
        {14, 26, toolkit::replicate('\xD2', 8)},
        {13, 34, join({"\xC2", toolkit::replicate('\xC4', 26)})},
        {12, 61, "\xD1"},
    };
    return texts;
}

// A message grows the window by two rows, in "N/G": the old bottom edge becomes a side row
// with an edge under the date field, then a row for the message, then the new bottom edge.
std::span<const DialogText> message_rows() {
    static const DialogText texts[] = {
        {14, kCentred,
         join(
             {"\xCF", toolkit::replicate(' ', 7), toolkit::replicate('\xC4', 8), toolkit::replicate(' ', 27), "\xCA"})},
        {15, kCentred, join({"\xCF", toolkit::replicate(' ', 42), "\xCA"})},
        {16, kCentred, join({"\xCE", toolkit::replicate('\xCD', 42), "\xCB"})},
    };
    return texts;
}

// The list region, saved before the fields are shown at each input pass.
constexpr int kListTop = 5, kListLeft = 17, kListBottom = 18, kListRight = 64;

void show_message(platform::Console& console, std::string_view message) {
    set_colour(console, "N/G");
    draw_texts(console, message_rows());
    set_colour(console, "R/G");
    toolkit::set_cursor_visible(console, false);
    toolkit::SAYCENTER(console, kMessageRow, message);
    error_pause(console);
}

// True when a stored name equals the typed one, both trimmed and upper-cased.
bool name_in_table(birthdays::BirthdayTable& table, std::string_view typed) {
    const std::string wanted = toolkit::CROUPPER(typed);
    return table.find_first([&](std::string_view name) { return toolkit::croupper_equals(name, wanted); });
}

}  // namespace

void DOD(EntryState& state) {
    platform::Console& console = state.console;
    toolkit::set_cursor_visible(console, true);
    // IME_ and DATUM_ (name, date): the texts of the two fields.
    std::string IME_(kNameWidth, ' ');
    std::string DATUM_(kEmptyDateText);

    toolkit::CNTWINBOX(console, 43, 4, "N/G");
    set_colour(console, "W+/R");
    toolkit::SAYCENTER(console, 10, kTitle);
    set_colour(console, "N/G");
    draw_texts(console, decoration());

    // Over the list, the mouse takes the two fields only.
    const platform::ClickLayer clicks(console.screen().clicks());
    // GETLIST (the list of gets): the field editor over the two texts.
    FieldEditor GETLIST(console, {{"IME_", IME_}, {"DATUM_", DATUM_}});
    while (true) {
        // EKR (ekran, screen): the list region as it was before the fields were shown.
        const toolkit::ScreenImage EKR = toolkit::save_screen(console, kListTop, kListLeft, kListBottom, kListRight);
        console.screen().move_cursor(kNameRow, kFieldColumn);
        GETLIST.GET("Ime_");
        GETLIST.COLOR(kFieldColour);
        console.screen().move_cursor(kDateRow, kFieldColumn);
        GETLIST.GET("Datum_", kDatePicture);
        GETLIST.COLOR(kFieldColour);
        GETLIST.READ();
        GETLIST.CLEAR();

        if (console.last_key() == platform::key::kEscape) {
            toolkit::set_cursor_visible(console, false);
            state.TB.GOTOP();
            state.TB.REFRESHALL();
            return;
        }

        // A name already there ends the dialog; its date is not looked at.
        if (name_in_table(state.table, IME_)) {
            show_message(console, kNameExists);
            state.TB.GOTOP();
            state.TB.REFRESHALL();
            set_colour(console, "N/W");
            toolkit::set_cursor_visible(console, false);
            return;
        }

        // Birth dates lie in the past: a two-digit year falls in the latest hundred years that
        // put the date on or before today.
        const platform::LocalTime now = console.local_time();
        const std::int32_t birth_date =
            birthdays::CTOD(DATUM_, birthdays::DateFormat::day_month_year,
                            birthdays::TwoDigitYears{platform::julian_day(now.year, now.month, now.day)});
        if (birth_date == 0) {
            show_message(console, kInvalidDate);
            state.TB.GOTOP();
            state.TB.REFRESHALL();
            toolkit::restore_screen(console, EKR);
            set_colour(console, "N/W");
            toolkit::set_cursor_visible(console, true);
            // Both texts are kept: the waiting Enter passes the name field, and the user goes
            // on in the date field.
            console.queue_keys("\r");
            continue;
        }

        toolkit::set_cursor_visible(console, false);
        state.TB.GOTOP();
        state.TB.REFRESHALL();
        IME_ = toolkit::HRTOKUPP(toolkit::CROLOWER(IME_));
        state.table.add({IME_, birth_date});
        state.TB.REFRESHALL();
        return;
    }
}

}  // namespace kalendici::entry
