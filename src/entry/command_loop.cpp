#include "entry/command_loop.h"

#include <string_view>

#include "entry/dialogs.h"
#include "entry/menu_bar.h"
#include "toolkit/colour.h"

namespace kalendici::entry {

namespace {

namespace key = platform::key;

enum class Action { leave, next_item, previous_item, open_dialog };

constexpr int kAnyItem = 0;
constexpr int kLeaveItem = 4;

// One row of the dispatch table: any of `keys` (each byte a key code), while ITEM is
// `when_item` or whatever it is.
struct Command {
    std::string_view keys;
    int when_item;
    Action action;
    int item = 0;
    void (*dialog)(EntryState&) = nullptr;
};

// The first matching row acts; a key that matches none goes to MOVEKEY.
constexpr Command kCommands[] = {
    {"\x1B", kAnyItem, Action::leave},
    {"Ii", kAnyItem, Action::leave},
    {"\r", kLeaveItem, Action::leave},
    {"\x04", kAnyItem, Action::next_item},
    {"\x13", kAnyItem, Action::previous_item},
    {"\r", 1, Action::open_dialog, 1, POTRAGA},
    {"Pp", kAnyItem, Action::open_dialog, 1, POTRAGA},
    {"\r", 2, Action::open_dialog, 2, DOD},
    {"Dd", kAnyItem, Action::open_dialog, 2, DOD},
    {"\r", 3, Action::open_dialog, 3, BRISANJE},
    {"Bb", kAnyItem, Action::open_dialog, 3, BRISANJE},
};

struct Movement {
    int key;
    void (Browse::*operation)();
};

constexpr Movement kMovements[] = {
    {key::kUp, &Browse::UP},        {key::kDown, &Browse::DOWN},     {key::kHome, &Browse::GOTOP},
    {key::kEnd, &Browse::GOBOTTOM}, {key::kPageUp, &Browse::PAGEUP}, {key::kPageDown, &Browse::PAGEDOWN},
};

bool matches(const Command& command, int key_code, int ITEM) {
    if (key_code <= 0 || key_code > 0xFF) return false;
    if (command.keys.find(static_cast<char>(key_code)) == std::string_view::npos) return false;
    return command.when_item == kAnyItem || command.when_item == ITEM;
}

void select_item(EntryState& state, int ITEM) {
    state.ITEM = ITEM;
    CRTMENI(state.console);
    IZBAKT(state.console, state.ITEM);
}

// Answers false when the key leaves the entry mode.
bool act_on(EntryState& state, int key_code) {
    for (const Command& command : kCommands) {
        if (!matches(command, key_code, state.ITEM)) continue;
        switch (command.action) {
            case Action::leave: return false;
            case Action::next_item: select_item(state, state.ITEM % kMenuItems + 1); break;
            case Action::previous_item: select_item(state, (state.ITEM + kMenuItems - 2) % kMenuItems + 1); break;
            case Action::open_dialog:
                select_item(state, command.item);
                command.dialog(state);
                break;
        }
        return true;
    }
    MOVEKEY(state.TB, key_code);
    return true;
}

// The next key to act on: taken from the type-ahead buffer between drawing steps, so that a
// key typed meanwhile ends the steps at once (the next pass completes the drawing), or waited
// for once the list is complete.
int next_key(EntryState& state) {
    toolkit::set_colour(state.console, "N/W");
    int key_code = key::kNone;
    while (!state.TB.STABLE() && key_code == key::kNone) {
        key_code = state.console.wait_key();
        state.TB.STABILIZE();
    }
    if (state.TB.STABLE() && key_code == key::kNone) key_code = state.console.wait_key(0);
    return key_code;
}

}  // namespace

void MOVEKEY(Browse& TB, int key_code) {
    for (const Movement& movement : kMovements)
        if (movement.key == key_code) (TB.*movement.operation)();
}

void run_command_loop(EntryState& state) {
    while (act_on(state, next_key(state))) {
    }
}

}  // namespace kalendici::entry
