/*
 * Checks that HELP writes its text as plain console output, byte for byte, and that the lines in
 * kHelpLines keep their lengths. The expected text is spelled out here instead of being built from
 * kHelpLines, so a changed line in that table shows up as a difference. Each line is preceded by a
 * line end and the last has none after it.
 */
#include "help/help.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/headless_console.h"

namespace kalendici::help {
namespace {

// One blank, a corner, 76 horizontal strokes and a corner give 79 characters, one short of an
// 80-column row.
std::string box_line(char first, char last) { return std::string(" ") + first + std::string(76, '\xC4') + last; }

// The help as the console receives it, byte for byte.
const std::string kExpected = std::string("\n") + box_line('\xDA', '\xBF') +
                              "\n \xB3                          K a l e n d i c i  V1.1                           \xB3"
                              "\n" +
                              box_line('\xC0', '\xD9') +
                              "\n"
                              "\n        Sintaksa :  KALENDIC <n> </U> </?>"
                              "\n"
                              "\n        Prekida~i:   n   Ispisuje ro|endane u slijede}ih n dana (29>n>2)"
                              "\n                    /U   Unos imena i datuma ro|enja u bazu"
                              "\n                    /?   Ispisuje ovaj tekst"
                              "\n"
                              "\n     Ovaj program slu`i kako ne biste zaboravili na ro|endane, vi{e ili manje,"
                              "\n dragih vam osoba. Instalacija programa je prosta i svodi se na kopiranje"
                              "\n sadr`aja arhive KALEND11.ZIP u osnovni direktorij ili neki drugi i dodavanje"
                              "\n linije sa imenom programa u AUTOEXEC.BAT (najbolje kao zadnja). Program se"
                              "\n obavezno mora pokretati iz direktorija gdje mu se nalazi pripadaju}a baza."
                              "\n"
                              "\n     Program je besplatan: smijete ga slobodno koristiti i kopirati, ali samo"
                              "\n u cijelosti, bez ikakvih izmjena. Sve svoje primjedbe o programu, bilo dobre"
                              "\n ili lo{e, mo`ete uputiti na Email adrese:"
                              "\n"
                              "\n kalendici@example.org";

TEST(Help, WritesTheTwentyOneLinesEachAfterALineEnd) {
    platform::HeadlessConsole console;
    HELP(console);
    EXPECT_EQ(console.plain_output(), kExpected);
    // The text bypasses the drawn screen: no frame is shown and no custom font is put in force.
    EXPECT_EQ(console.frames_shown(), 0);
    EXPECT_FALSE(console.screen().custom_font_in_force());
}

TEST(Help, LineLengthsAndTheTitlePlace) {
    // Needs an entry for every line of kHelpLines, as the loop runs to that array's size. The
    // zeros are the blank lines between paragraphs.
    const std::size_t lengths[21] = {79, 79, 79, 0, 42, 0, 72, 59, 44, 0, 78, 73, 77, 75, 75, 0, 77, 77, 42, 0, 22};
    for (std::size_t index = 0; index < kHelpLines.size(); ++index)
        EXPECT_EQ(kHelpLines[index].size(), lengths[index]) << "line " << index + 1;
    // A blank, the border and 26 blanks precede the title, which puts it at offset 28; its 23
    // characters then leave 27 blanks before the right border.
    EXPECT_EQ(kHelpLines[1].find("K a l e n d i c i  V1.1"), 28u);
    EXPECT_LE(kHelpLines[20].size(), 80u);
    EXPECT_NE(kHelpLines[20].find("@example.org"), std::string_view::npos);
}

}  // namespace
}  // namespace kalendici::help
