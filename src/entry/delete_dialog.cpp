// BRISANJE, the delete dialog: names the highlighted person and asks, with the buttons "DA" and
// "NE" ("NE" selected first), whether to delete them. A deletion reaches the file at once.
#include <array>
#include <string>

#include "entry/dialog_parts.h"
#include "entry/dialogs.h"
#include "entry/selected_form.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/croatian_text.h"
#include "toolkit/frames.h"

namespace kalendici::entry {

namespace {

namespace key = platform::key;
using toolkit::set_colour;

constexpr std::string_view kTitle = "                Brisanje                ";
constexpr int kNameRow = 11;

// The question around the name, the buttons' shadows and the shadow edge, all centred in "N/G".
std::span<const DialogText> question_above() {
    static const DialogText texts[] = {
        {10, kCentred, "Da li ZAISTA `elite da"},
    };
    return texts;
}
std::span<const DialogText> question_below() {
    static const DialogText texts[] = {
        {12, kCentred, "bude obrisan(a) iz baze?"},
        {14, kCentred, join({toolkit::replicate(' ', 6), "\xDC", toolkit::replicate(' ', 7), "\xDC"})},
        {15, kCentred, join({"\xCD", toolkit::replicate('\xD3', 6), "\xCD\xCD", toolkit::replicate('\xD3', 6)})},
    };
    return texts;
}

// DANE_MAT (da/ne matrica, the yes/no array): the two buttons on row 14, their hot letter the
// third character of the label.
struct Button {
    int column;
    std::string_view label;
};
constexpr int kButtonRow = 14;
constexpr std::size_t kHotLetter = 2;
constexpr std::array<Button, 2> DANE_MAT = {{{32, "  DA  "}, {40, "  NE  "}}};
constexpr int kYes = 1;
constexpr int kNo = 2;

// CRT_DANE (crtaj da/ne, draw yes/no).
// The buttons in their normal form: the labels in the current colour, the hot letters apart.
void CRT_DANE(platform::Console& console) {
    for (const Button& button : DANE_MAT) {
        std::string label(button.label);
        label[kHotLetter] = ' ';
        toolkit::say(console, kButtonRow, button.column, label);
    }
    for (const Button& button : DANE_MAT)
        toolkit::say(console, kButtonRow, button.column + static_cast<int>(kHotLetter),
                     button.label.substr(kHotLetter, 1), "R/RG");
}

// A click on a button stands for its hot letter, which chooses it.
platform::ClickTargets button_clicks() {
    platform::ClickTargets targets;
    for (const Button& button : DANE_MAT)
        targets.regions.push_back({kButtonRow,
                                   button.column,
                                   button.column + static_cast<int>(button.label.size()) - 1,
                                   {static_cast<unsigned char>(button.label[kHotLetter])}});
    return targets;
}

// AKTDANE (aktivni da/ne, the active yes/no).
// The selected button: the whole label, its outer blanks replaced by the selection marks.
void AKTDANE(platform::Console& console, int DANE_ITM) {
    const Button& button = DANE_MAT[static_cast<std::size_t>(DANE_ITM - 1)];
    draw_selected_form(console, kButtonRow, button.column, button.label);
}

}  // namespace

void BRISANJE(EntryState& state) {
    platform::Console& console = state.console;
    int DANE_ITM = kNo;  // DANE_ITM (da/ne item): the selected button

    toolkit::CNTWINBOX(console, 39, 7, "N/G");
    set_colour(console, "W+/R");
    toolkit::SAYCENTER(console, 8, kTitle);
    set_colour(console, "N/G");
    draw_texts(console, question_above());
    toolkit::SAYCENTER(console, kNameRow, toolkit::trim_blanks(state.table.current().name));
    draw_texts(console, question_below());

    set_colour(console, "N/RG");
    CRT_DANE(console);
    AKTDANE(console, DANE_ITM);
    const platform::ClickLayer clicks(console.screen().clicks(), button_clicks());

    while (true) {
        const int TIPKA = console.wait_key(0);  // TIPKA (key)
        if (TIPKA == key::kRight || TIPKA == key::kLeft) {
            DANE_ITM = DANE_ITM == kYes ? kNo : kYes;
            CRT_DANE(console);
            AKTDANE(console, DANE_ITM);
            continue;
        }
        // The letters act whatever button is selected.
        if (TIPKA == 'D' || TIPKA == 'd' || (TIPKA == key::kEnter && DANE_ITM == kYes)) {
            state.table.remove_current();
            state.TB.REFRESHALL();
            state.TB.GOTOP();
            break;
        }
        if (TIPKA == key::kEscape || TIPKA == 'N' || TIPKA == 'n' || TIPKA == key::kEnter) {
            state.TB.REFRESHALL();
            break;
        }
    }
    set_colour(console, "N/W*");
    state.TB.REFRESHALL();
}

}  // namespace kalendici::entry
