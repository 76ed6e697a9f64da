#include "entry/unos.h"

#include <string>

#include "app/birthday_table.h"
#include "app/dates.h"
#include "entry/browse.h"
#include "entry/command_loop.h"
#include "entry/entry_state.h"
#include "entry/entry_window.h"
#include "entry/menu_bar.h"
#include "platform/video_kit.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/frames.h"
#include "toolkit/glyphs.h"

namespace kalendici::entry {

namespace {

constexpr int kSettlePauseMs = 300;
constexpr int kTextMode = 3;
constexpr int kFirstItem = 1;

// The list region: headings, separator and 12 data rows.
constexpr int kListTop = 5;
constexpr int kListLeft = 17;
constexpr int kListBottom = 18;
constexpr int kListRight = 64;
constexpr std::uint8_t kHeadingSeparator = 0xC4;
constexpr std::string_view kListColours = "N/W,N/RG";

void leave_screen(platform::Console& console) {
    toolkit::set_colour(console, "W/N");
    toolkit::clear_screen(console);
    platform::FONTRESET(console);
    platform::SWSETVMODE(console, kTextMode);
}

}  // namespace

void UNOS(platform::Console& console) {
    // TB, IZBR and ITEM live in EntryState and in the constant menu table IZBR.
    toolkit::clear_screen(console);
    toolkit::set_cursor_visible(console, false);
    // Dates are shown as "dd.mm.yy" in the list and read so by the dialogs.
    constexpr app::DateFormat date_format = app::DateFormat::day_month_year;
    // The field editor has no status display to switch off: it writes nothing outside its fields.
    toolkit::SETBLINK(console, false);
    toolkit::FUNKCIJE();
    toolkit::AUXFONT(console);
    toolkit::PALETA(console);

    app::BirthdayTable table = app::BirthdayTable::open_and_order();
    platform::MILLISEC(console, kSettlePauseMs);

    draw_entry_window(console);
    CRTMENI(console);
    IZBAKT(console, kFirstItem);

    Browse TB(console, table.table(), kListTop, kListLeft, kListBottom, kListRight);
    TB.ADDCOLUMN("Ime", [&table] { return std::string(table.name()); });
    TB.ADDCOLUMN("Datum", [&table] { return app::DTOC(table.birth_date(), date_format); });
    TB.HEADSEP(kHeadingSeparator);
    TB.FREEZE(1);
    TB.REFRESHALL();
    TB.COLORSPEC(kListColours);

    EntryState state{console, table, TB, kFirstItem};
    run_command_loop(state);

    table.close();
    leave_screen(console);
}

}  // namespace kalendici::entry
