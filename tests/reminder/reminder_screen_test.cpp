/*
 * Runs show_reminder on a headless console and checks the panel while it waits, the screen it
 * leaves behind, what ends the wait and what an unreadable table does. ReminderRun writes the
 * table, sets the clock and copies the screen during the wait, since the screen is cleared by the
 * time show_reminder returns. Each test enters its scratch directory before a file is written. The
 * panel cases compare the whole picture with expected_panel; the other tests look at single
 * properties of the console.
 */
#include "reminder/reminder_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/headless_console.h"
#include "platform/table/dbf_table.h"
#include "reminder/expected_panel.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/decoded_keys.h"

namespace kalendici::reminder {
namespace {

using testing::born;
using testing::Person;

// A plain C string, because the lists in the cases hold std::string, to which a string_view does
// not convert implicitly.
constexpr const char* kNobody = "nitko...";
// Used for nobody as well as for one person; two or more take kTodayMany. The signs among the
// letters are the character codes expected in the cells.
constexpr const char* kTodayOne = "Danas ro|endan ima:";
constexpr const char* kTodayMany = "Danas ro|endan imaju:";

// Monday 10 March 2025, 07:05:09.
platform::LocalTime monday_10_march() { return {2025, 3, 10, 1, 7, 5, 9}; }
constexpr const char* kMonday10March = "Ponedjeljak, 10. o`ujka 2025.";

// The days come as text, because a window of 7.5 is shown with its fraction. The plural is for two
// or more upcoming people. The heading starts at column 16, so the j of the plural lands in column
// 54 with 7, in column 55 with 28 and in column 56 with 7.5.
std::string upcoming_heading(const std::string& days, bool plural) {
    return "Tijekom slijede}ih " + days + " dana ro|endan " + (plural ? "imaju:" : "ima:");
}

// The position and code are written out by hand in each case, so they do not depend on the row
// arithmetic of expected_panel.
struct SpotCell {
    int row;
    int column;
    char code;
};

struct ScreenCase {
    const char* name;
    platform::LocalTime now;
    UpcomingWindow BRDANA;
    std::vector<Person> people;
    testing::PanelText panel;
    std::vector<SpotCell> spot_cells;  // cells the case is about, checked on their own as well
};

// Born from 1961 to 1980, so on 10 March 2025 the ages run from 64 down to 45. twenty_today_rows
// works out the same ages as 65 less the index and has to change along with this.
std::vector<Person> twenty_born_on_10_march() {
    std::vector<Person> people;
    for (int index = 1; index <= 20; ++index)
        people.push_back({"Osoba " + std::to_string(index), born(1960 + index, 3, 10)});
    return people;
}

std::vector<std::string> twenty_today_rows() {
    std::vector<std::string> rows;
    for (int index = 1; index <= 20; ++index)
        rows.push_back("Osoba " + std::to_string(index) + " (" + std::to_string(65 - index) + ")");
    return rows;
}

// clang-format off
const ScreenCase kCases[] = {
    {"nobody_today_and_nobody_ahead", {2024, 12, 28, 6, 23, 59, 1}, {7, 0},
     {{"Ljetni", born(1980, 6, 1)}},
     {"Subota, 28. prosinca 2024.", "23:59", kTodayOne, {kNobody}, upcoming_heading("7", false), {kNobody}},
     {{8, 17, 'n'}, {13, 17, 'n'}, {9, 15, '\xCD'}, {14, 15, '\xCD'}, {15, 12, '\xCA'}}},
    {"one_today_and_three_ahead", monday_10_march(), {7, 0},
     {{"Tin", born(1999, 3, 16)}, {"Ana", born(1970, 3, 10)}, {"Ivo", born(1990, 3, 11)}, {"Eva", born(1991, 3, 12)}},
     {kMonday10March, "07:05", kTodayOne, {"Ana (55)"}, upcoming_heading("7", true),
      {"11.03.  Ivo (35)", "12.03.  Eva (34)", "16.03.  Tin (26)"}},
     {{11, 54, 'j'}, {11, 56, ':'}, {16, 15, '\xCD'}, {17, 12, '\xCA'}}},
    {"two_today", monday_10_march(), {7, 0},
     {{"Ana", born(1970, 3, 10)}, {"Bruno", born(2001, 3, 10)}},
     {kMonday10March, "07:05", kTodayMany, {"Ana (55)", "Bruno (24)"}, upcoming_heading("7", false), {kNobody}},
     {}},
    {"exactly_one_upcoming", monday_10_march(), {7, 0},
     {{"Ivo", born(1990, 3, 11)}, {"Zora", born(1950, 6, 1)}},
     {kMonday10March, "07:05", kTodayOne, {kNobody}, upcoming_heading("7", false), {"11.03.  Ivo (35)"}},
     {{11, 53, 'a'}, {11, 54, ':'}}},
    {"exactly_two_upcoming_the_second_on_the_last_record", monday_10_march(), {7, 0},
     {{"Zora", born(1950, 1, 1)}, {"Ivo", born(1990, 3, 11)}, {"Tin", born(1999, 3, 16)}},
     {kMonday10March, "07:05", kTodayOne, {kNobody}, upcoming_heading("7", true),
      {"11.03.  Ivo (35)", "16.03.  Tin (26)"}},
     {{11, 54, 'j'}}},
    {"window_of_28_days_puts_the_plural_at_column_55", monday_10_march(), {28, 0},
     {{"Ivo", born(1990, 3, 20)}, {"Eva", born(1991, 4, 6)}, {"Kasni", born(1990, 4, 7)}},
     {kMonday10March, "07:05", kTodayOne, {kNobody}, upcoming_heading("28", true),
      {"20.03.  Ivo (35)", "06.04.  Eva (34)"}},
     {{11, 55, 'j'}, {11, 57, ':'}}},
    {"name_of_36_characters_reaches_column_65", monday_10_march(), {7, 0},
     {{"Marija Terezija Kovacic-Zagorac Ivic", born(1970, 3, 11)}},
     {kMonday10March, "07:05", kTodayOne, {kNobody}, upcoming_heading("7", false),
      {"11.03.  Marija Terezija Kovacic-Zagorac Ivic (55)"}},
     {{13, 64, '5'}, {13, 65, ')'}, {13, 66, ' '}}},
    {"window_with_a_fraction_shows_it_and_selects_whole_days", monday_10_march(), {7.5, 1},
     {{"Ivo", born(1990, 3, 11)}, {"Tin", born(1999, 3, 16)}, {"Sedamnaesti", born(1990, 3, 17)}},
     {kMonday10March, "07:05", kTodayOne, {kNobody}, upcoming_heading("7.5", true),
      {"11.03.  Ivo (35)", "16.03.  Tin (26)"}},
     {{11, 56, 'j'}}},
    {"lists_longer_than_the_screen_are_cut_at_its_bottom", monday_10_march(), {7, 0}, twenty_born_on_10_march(),
     {kMonday10March, "07:05", kTodayMany, twenty_today_rows(), upcoming_heading("7", false), {kNobody}},
     {{24, 17, 'O'}}},
};
// clang-format on

// Runs the reminder on a fresh table and answers the screen as it was while waiting.
class ReminderRun {
public:
    // The observer holds this, so the object has to stay where it was built for as long as the
    // console may wait. The caller has to be in a scratch directory already, because the table is
    // written here.
    ReminderRun(const platform::LocalTime& now, const std::vector<Person>& people) {
        testing::write_birthday_table(people);
        console.set_local_time(now);
        console.add_wait_observer([this](const platform::ScreenModel& screen) {
            ++waits;
            waiting_screen = screen;
        });
    }

    platform::HeadlessConsole console;
    std::optional<platform::ScreenModel> waiting_screen;
    int waits = 0;
};

class ReminderPanel : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ReminderPanel, DrawsEveryCellOfThePanel) {
    const ScreenCase& test = GetParam();
    testing::InScratchDirectory directory;
    ReminderRun run(test.now, test.people);

    show_reminder(run.console, test.BRDANA);

    // Guards the dereference below and shows that the reminder waits once and no more.
    ASSERT_EQ(run.waits, 1);
    const platform::ScreenModel& screen = *run.waiting_screen;
    EXPECT_EQ(testing::cell_differences(testing::expected_panel(test.panel), screen), "");
    for (const SpotCell& spot : test.spot_cells)
        EXPECT_EQ(screen.cell(spot.row, spot.column).code, static_cast<std::uint8_t>(spot.code))
            << "row " << spot.row << " column " << spot.column;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReminderPanel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(ReminderScreen, WaitsWithBrightBackgroundsCustomGlyphsAndThePalette) {
    testing::InScratchDirectory directory;
    ReminderRun run(monday_10_march(), {});

    show_reminder(run.console, {});

    ASSERT_TRUE(run.waiting_screen);
    const platform::ScreenModel& screen = *run.waiting_screen;
    // With blinking off, the top bit of a cell's attribute gives a bright background instead of
    // blinking text.
    EXPECT_FALSE(screen.blink_mode());
    EXPECT_FALSE(screen.cursor_visible());
    EXPECT_TRUE(screen.custom_font_in_force());
    EXPECT_EQ(screen.palette()[2], (platform::Rgb63{45, 45, 45}));
    EXPECT_EQ(screen.current_colour(), (platform::ColourPair{0, 7, false}));
}

TEST(ReminderScreen, GivesBackAClearedStandardScreen) {
    testing::InScratchDirectory directory;
    ReminderRun run(monday_10_march(), {{"Ana", born(1970, 3, 10)}});

    show_reminder(run.console, {});

    const platform::ScreenModel& screen = run.console.screen();
    // This compares codes and attributes only, so colour, cursor, blinking, font and palette are
    // checked one by one below.
    EXPECT_EQ(testing::cell_differences(platform::ScreenModel(), screen), "");
    EXPECT_EQ(screen.current_colour(), (platform::ColourPair{7, 0, false}));
    EXPECT_EQ(screen.cursor_row(), 0);
    EXPECT_EQ(screen.cursor_column(), 0);
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_TRUE(screen.blink_mode());
    EXPECT_FALSE(screen.custom_font_in_force());
    EXPECT_EQ(screen.palette(), platform::standard_palette());
}

TEST(ReminderScreen, KeyEndsTheWaitAtOnceAndIsConsumed) {
    testing::InScratchDirectory directory;
    ReminderRun run(monday_10_march(), {});
    // Typed before the reminder starts, so it is already there when the wait begins and no time
    // may pass.
    run.console.type_keys({'x'});

    show_reminder(run.console, {});

    EXPECT_EQ(run.console.elapsed(), platform::Console::Clock::duration::zero());
    EXPECT_EQ(run.console.last_key(), 'x');
    // Asks for another key once elapsed and last_key have been read; kNone shows that the x is not
    // left for the next reader.
    EXPECT_EQ(run.console.wait_key(1), platform::key::kNone);
}

TEST(ReminderScreen, AKeyWithoutACodeEndsTheWaitAtOnceToo) {
    for (const testing::KeyPress& press : testing::kKeysWithoutACode) {
        SCOPED_TRACE(press.name);
        testing::InScratchDirectory directory;
        ReminderRun run(monday_10_march(), {});
        const std::vector<int> keys = testing::decoded_keys(press.bytes);
        // Makes sure that the bytes really decode to a single kUnlisted; otherwise the rest would
        // say nothing about such a key.
        ASSERT_EQ(keys, std::vector<int>{platform::key::kUnlisted});
        run.console.type_keys(keys);

        show_reminder(run.console, {});

        EXPECT_EQ(run.console.elapsed(), platform::Console::Clock::duration::zero());
        EXPECT_EQ(run.console.last_key(), platform::key::kUnlisted);
        EXPECT_EQ(run.console.wait_key(1), platform::key::kNone);
    }
}

TEST(ReminderScreen, AClickOrANotchOfTheWheelAnywhereEndsTheWaitAtOnce) {
    using platform::mouse::Action;
    // One press inside the title box, one at the left of row 24, one outside the screen and a turn
    // of the wheel: the place makes no difference.
    for (const platform::mouse::Event event :
         {platform::mouse::Event{Action::press, 3, 30}, platform::mouse::Event{Action::press, 24, 0},
          platform::mouse::Event{Action::press, -1, 90}, platform::mouse::Event{Action::wheel_down, 12, 40}}) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(event.action) << " at " << event.row << ", " << event.column);
        testing::InScratchDirectory directory;
        ReminderRun run(monday_10_march(), {});
        run.console.type_keys({platform::mouse::code(event)});

        show_reminder(run.console, {});

        EXPECT_EQ(run.console.elapsed(), platform::Console::Clock::duration::zero());
        // The click is recorded as kUnlisted, the same as a key without a code, and not as its own
        // mouse code.
        EXPECT_EQ(run.console.last_key(), platform::key::kUnlisted);
        EXPECT_TRUE(run.console.screen().clicks().empty()) << "the screen it was for is gone";
        // Once the reminder is gone, a click stands for nothing.
        run.console.type_keys({platform::mouse::code(event)});
        EXPECT_EQ(run.console.wait_key(1), platform::key::kNone);
    }
}

TEST(ReminderScreen, WithoutAKeyWaitsTwelveSeconds) {
    testing::InScratchDirectory directory;
    ReminderRun run(monday_10_march(), {});

    show_reminder(run.console, {});

    // No key was typed, so the wait has to run its full length; kNone then tells the timeout from
    // a key press.
    EXPECT_EQ(run.console.elapsed(), std::chrono::seconds(12));
    EXPECT_EQ(run.console.last_key(), platform::key::kNone);
}

TEST(ReminderScreen, TableThatIsNotADbaseFileIsAnEngineError) {
    testing::InScratchDirectory directory;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the reminder opens it.
    std::ofstream("Kalendic.dbf") << "not a table";
    // A bare console, since ReminderRun would write a valid table of its own.
    platform::HeadlessConsole console;

    EXPECT_THROW(show_reminder(console, {}), platform::TableError);
}

}  // namespace
}  // namespace kalendici::reminder
