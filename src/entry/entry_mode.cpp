// UNOS, the entry mode: the table opened for writing and ordered, the window with its menu bar
// and the list of every person in birthday order, then the command loop until the user leaves.
#include "entry/entry_mode.h"

#include "birthdays/birthday_table.h"
#include "entry/browse.h"
#include "entry/command_loop.h"
#include "entry/entry_list.h"
#include "entry/entry_state.h"
#include "entry/entry_window.h"
#include "entry/menu_bar.h"
#include "platform/console/video_kit.h"
#include "toolkit/screen_mode.h"

namespace kalendici::entry {

namespace {

constexpr int kSettlePauseMs = 300;
constexpr int kFirstItem = 1;

}  // namespace

void UNOS(platform::Console& console, const std::filesystem::path& table_file) {
    // TB and ITEM live in the EntryState the dialogs are given; IZBR is a constant table.
    // Dates are shown and read as "dd.mm.yy" by the list and the dialogs.
    // The field editor has no status display to switch off: it writes nothing outside its fields.
    toolkit::enter_screen_mode(console);

    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_file_and_order(table_file);
    platform::MILLISEC(console, kSettlePauseMs);

    draw_entry_window(console);
    CRTMENI(console);
    IZBAKT(console, kFirstItem);
    // The mouse takes the menu's items here and the list's rows in the browse.
    const platform::ClickLayer clicks(console.screen().clicks(), menu_clicks());

    Browse TB(console, table, kListTop, kListLeft, kListBottom, kListRight);  // TB (table browse)
    set_up_list(TB, table);

    EntryState state{console, table, TB, kFirstItem};
    run_command_loop(state);

    table.close();
    toolkit::leave_screen_mode(console);
}

}  // namespace kalendici::entry
