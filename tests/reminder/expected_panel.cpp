/*
 * Paints the picture that a test compares the real screen with, and reports where the two differ.
 * expected_panel lays the fixed title box in rows 0 to 3 and then lets a running row number follow
 * the lengths of the two lists. Painter works in layers: later calls overwrite earlier cells, so
 * backgrounds come before edges and edges before texts.
 */
#include "reminder/expected_panel.h"

#include <cstdio>

namespace kalendici::testing {

namespace {

// Cell attributes of the panel's colours.
constexpr std::uint8_t kBrightOnBlack = 0x0F;  // W+/N
// The high hex digit is the background and the low one the text: 7 behind 0 is black on grey.
constexpr std::uint8_t kBlackOnGrey = 0x70;    // N/W
constexpr std::uint8_t kBrightOnGrey = 0x7F;   // W+/W
constexpr std::uint8_t kBrightOnRed = 0x4F;    // W+/R

class Painter {
public:
    explicit Painter(platform::ScreenModel& screen) : screen_(screen) {}

    // Both ends are included. The cast keeps codes above 0x7F, such as 0xCD, from turning negative
    // where char is signed.
    void cells(int row, int first, int last, char code, std::uint8_t attribute) {
        for (int column = first; column <= last; ++column)
            screen_.put(row, column, static_cast<std::uint8_t>(code), attribute);
    }
    void text(int row, int column, const std::string& text, std::uint8_t attribute) {
        for (const char code : text) screen_.put(row, column++, static_cast<std::uint8_t>(code), attribute);
    }
    // Every row below the title box: the bright left edge and the grey body.
    void body(int row) {
        cells(row, 12, 12, '\xCA', kBrightOnBlack);
        cells(row, 13, 65, ' ', kBlackOnGrey);
    }
    // A row of a list box: the body, the box's dark left line and its bright right edge.
    void box_sides(int row) {
        // Has to come first: it fills columns 13 to 65 and would wipe out the edges.
        body(row);
        cells(row, 14, 14, '\xCA', kBlackOnGrey);
        cells(row, 64, 64, '\xCF', kBrightOnGrey);
        cells(row, 65, 65, ' ', kBrightOnGrey);
    }
    void box_top(int row) {
        box_sides(row);
        cells(row, 15, 63, '\xC4', kBlackOnGrey);
    }
    void list_row(int row, const std::string& row_text) {
        box_sides(row);
        // Written last and not clipped: a text of 49 characters fills columns 17 to 65 and covers
        // the box's right edge.
        text(row, 17, row_text, kBlackOnGrey);
    }
    void list_end(int row) {
        box_sides(row);
        cells(row, 15, 63, '\xCD', kBrightOnGrey);
    }

private:
    platform::ScreenModel& screen_;
};

}  // namespace

platform::ScreenModel expected_panel(const PanelText& panel) {
    platform::ScreenModel screen;
    Painter paint(screen);

    paint.cells(0, 12, 12, '\xD6', kBrightOnBlack);
    paint.cells(0, 13, 65, '\xCD', kBrightOnBlack);
    for (int row = 1; row <= 3; ++row) paint.body(row);
    paint.cells(1, 14, 14, '\xD6', kBlackOnGrey);
    paint.cells(1, 15, 63, '\xCD', kBlackOnGrey);
    paint.cells(1, 64, 64, '\xD9', kBlackOnGrey);
    paint.cells(2, 14, 14, '\xCA', kBlackOnGrey);
    paint.cells(2, 15, 63, ' ', kBrightOnRed);
    paint.text(2, 33, "Kalendici V1.1", kBrightOnRed);
    paint.cells(2, 64, 64, '\xCF', kBrightOnGrey);
    paint.cells(3, 14, 14, '\xD8', kBlackOnGrey);
    paint.cells(3, 15, 63, '\xC4', kBrightOnGrey);
    paint.cells(3, 64, 64, '\xD7', kBrightOnGrey);

    for (int row = 4; row <= 6; ++row) paint.body(row);
    paint.text(4, 16, panel.date_words, kBlackOnGrey);
    paint.text(4, 58, panel.time, kBlackOnGrey);
    paint.text(6, 16, panel.today_heading, kBlackOnGrey);
    paint.box_top(7);

    // With one row in each list, row 8 is today's, 9 its end line, 11 the heading, 13 the upcoming
    // row and 15 the last body row. Each further row today moves all that follows down by one.
    int row = 8;
    for (const std::string& text : panel.today_rows) paint.list_row(row++, text);
    paint.list_end(row++);
    paint.body(row++);
    paint.body(row);
    paint.text(row++, 16, panel.upcoming_heading, kBlackOnGrey);
    paint.box_top(row++);
    for (const std::string& text : panel.upcoming_rows) paint.list_row(row++, text);
    paint.list_end(row++);
    paint.body(row);
    return screen;
}

std::string cell_differences(const platform::ScreenModel& expected, const platform::ScreenModel& actual) {
    constexpr int kShown = 12;
    std::string report;
    int differences = 0;
    for (int row = 0; row < platform::kRows; ++row)
        for (int column = 0; column < platform::kColumns; ++column) {
            const platform::Cell want = expected.cell(row, column);
            const platform::Cell got = actual.cell(row, column);
            // The counter goes up only for differing cells and runs on past the limit: 30
            // differences give 12 lines and a closing count of 18 more.
            if (want == got || ++differences > kShown) continue;
            char line[96];
            std::snprintf(line, sizeof line, "row %d column %d: expected %02X/%02X, drawn %02X/%02X\n", row, column,
                          want.code, want.attribute, got.code, got.attribute);
            report += line;
        }
    if (differences > kShown) report += "... " + std::to_string(differences - kShown) + " more\n";
    return report;
}

}  // namespace kalendici::testing
