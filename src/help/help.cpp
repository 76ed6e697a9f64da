/*
 * Prints the program's help text from a constant table, one entry after another, and keeps no
 * state.
 */
#include "help/help.h"

namespace kalendici::help {

// The commas matter here: neighbouring literals without one between them join into a single entry,
// as the pieces of the frame's top and bottom do. The array size is fixed, so an entry too many
// does not compile, while one too few leaves a blank line at the end. Letters use the 7-bit
// convention: "vi{e" reads "više".
const std::array<std::string_view, 21> kHelpLines = {
    " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xBF",
    " \xB3                          K a l e n d i c i  V1.1                           \xB3",
    " \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xD9",
    "",
    "        Sintaksa :  KALENDIC <n> </U> </?>",
    "",
    "        Prekida~i:   n   Ispisuje ro|endane u slijede}ih n dana (29>n>2)",
    "                    /U   Unos imena i datuma ro|enja u bazu",
    "                    /?   Ispisuje ovaj tekst",
    "",
    "     Ovaj program slu`i kako ne biste zaboravili na ro|endane, vi{e ili manje,",
    " dragih vam osoba. Instalacija programa je prosta i svodi se na kopiranje",
    " sadr`aja arhive KALEND11.ZIP u osnovni direktorij ili neki drugi i dodavanje",
    " linije sa imenom programa u AUTOEXEC.BAT (najbolje kao zadnja). Program se",
    " obavezno mora pokretati iz direktorija gdje mu se nalazi pripadaju}a baza.",
    "",
    "     Program je besplatan: smijete ga slobodno koristiti i kopirati, ali samo",
    " u cijelosti, bez ikakvih izmjena. Sve svoje primjedbe o programu, bilo dobre",
    " ili lo{e, mo`ete uputiti na Email adrese:",
    "",
    " kalendici@example.org",
};

void HELP(platform::Console& console) {
    // The line end comes before the text, so the cursor stays behind the last entry and whatever
    // is written next must start its own line.
    for (const std::string_view line : kHelpLines) console.new_line(line);
}

}  // namespace kalendici::help
