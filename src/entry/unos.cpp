#include "entry/unos.h"

#include "app/birthday_table.h"
#include "entry/browse.h"
#include "entry/command_loop.h"
#include "entry/entry_list.h"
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

void leave_screen(platform::Console& console) {
    toolkit::set_colour(console, "W/N");
    toolkit::clear_screen(console);
    platform::FONTRESET(console);
    platform::SWSETVMODE(console, kTextMode);
}

}  // namespace

void UNOS(platform::Console& console) {
    // TB and ITEM live in the EntryState the dialogs are given; IZBR is a constant table.
    toolkit::clear_screen(console);
    toolkit::set_cursor_visible(console, false);
    // Dates are shown and read as "dd.mm.yy" by the list and the dialogs.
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
    set_up_list(TB, table);

    EntryState state{console, table, TB, kFirstItem};
    run_command_loop(state);

    table.close();
    leave_screen(console);
}

}  // namespace kalendici::entry
