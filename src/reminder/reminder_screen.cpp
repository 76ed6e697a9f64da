#include "reminder/reminder_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "birthdays/birthday_table.h"
#include "reminder/birthday_selection.h"
#include "reminder/reminder_layout.h"
#include "toolkit/colour.h"
#include "toolkit/console_output.h"
#include "toolkit/croatian_text.h"
#include "toolkit/frames.h"
#include "toolkit/runs.h"
#include "toolkit/screen_mode.h"

namespace kalendici::reminder {

namespace {

constexpr double kWaitSeconds = 12;

// BRDANA without blanks, with the decimals its parameter had: "7", "28", "7.5".
std::string window_text(const UpcomingWindow& BRDANA) {
    const int decimals = std::max(0, BRDANA.decimals);
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, BRDANA.days)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, BRDANA.days);
    return text;
}

// "hh:mm", the first five characters of the time "hh:mm:ss".
std::string clock_text(const platform::LocalTime& now) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour, now.minute);
    return text;
}

// Draws the panel as the selection finds its rows.
class PanelDrawer final : public SelectionListener {
public:
    PanelDrawer(platform::Console& console, const platform::LocalTime& now, const UpcomingWindow& BRDANA)
        : console_(console),
          now_(now),
          upcoming_heading_(std::string(layout::kUpcomingHeadingStart) + window_text(BRDANA) +
                            std::string(layout::kUpcomingHeadingEnd)) {}

    void draw_title_box() {
        for (const layout::PlacedRun& placed : layout::kTitleBox) toolkit::draw_run(console_, placed.row, placed.run);
        toolkit::set_colour(console_, layout::kTitleColour);
        toolkit::SAYCENTER(console_, layout::kTitleRow, layout::kTitle);
        toolkit::set_colour(console_, layout::kTextColour);
    }

    void today_counted(const SelectionCounts& counts) override {
        for (const layout::ShapedRow& line : layout::kDateLines) {
            toolkit::draw_runs(console_, line.row, line.shape);
            if (line.row == layout::kDateRow) {
                say_text(line.row, layout::kDateColumn, toolkit::CRODATUM(now_));
                say_text(line.row, layout::kTimeColumn, clock_text(now_));
            }
            if (line.row == layout::kTodayHeadingRow)
                say_text(line.row, layout::kHeadingColumn,
                         counts.BRROD < 2 ? layout::kTodayHeadingOne : layout::kTodayHeadingMany);
        }
    }

    void today_row(std::string_view text, const SelectionCounts& counts) override {
        draw_list_row(layout::kTodayRowBase + counts.KRUG, text);
    }

    void today_list_ended(const SelectionCounts& counts) override {
        for (const layout::ShapedRow& line : layout::kAfterTodayList) {
            toolkit::draw_runs(console_, counts.KRUG + line.row, line.shape);
            if (line.row == layout::kUpcomingHeadingOffset)
                say_text(counts.KRUG + line.row, layout::kHeadingColumn, upcoming_heading_);
        }
    }

    bool shows_upcoming_row(const SelectionCounts& counts) const override {
        return on_screen(layout::kUpcomingRowBase + counts.KRUG1);
    }

    void upcoming_row(std::string_view text, const SelectionCounts& counts) override {
        draw_list_row(layout::kUpcomingRowBase + counts.KRUG1, text);
        if (counts.BRSL == 2) {
            // Over the final colon: "ima:" becomes "imaju:".
            const int colon = layout::kHeadingColumn + static_cast<int>(upcoming_heading_.size()) - 1;
            toolkit::say(console_, counts.KRUG + layout::kUpcomingHeadingOffset, colon, layout::kUpcomingPluralEnding);
        }
    }

    void upcoming_list_ended(const SelectionCounts& counts) override {
        for (const layout::ShapedRow& line : layout::kAfterUpcomingList)
            toolkit::draw_runs(console_, counts.KRUG1 + line.row, line.shape);
    }

private:
    void say_text(int row, int column, std::string_view text) {
        toolkit::say(console_, row, column, text, layout::kTextColour);
    }

    // A row below the screen shows nothing: the model would drop every cell of it.
    static bool on_screen(int row) { return row < platform::kRows; }

    void draw_list_row(int row, std::string_view text) {
        if (!on_screen(row)) return;
        toolkit::draw_runs(console_, row, layout::kListRow);
        say_text(row, layout::kListTextColumn, text);
    }

    platform::Console& console_;
    const platform::LocalTime now_;
    const std::string upcoming_heading_;
};

}  // namespace

void show_reminder(platform::Console& console, const UpcomingWindow& BRDANA, const std::filesystem::path& table_file) {
    // The date format "dd.mm.yy" and numbers without decimals are the selection's own.
    toolkit::enter_screen_mode(console);
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open_snapshot(table_file);

    // Date and time are read once; the screen does not follow the clock.
    const platform::LocalTime now = console.local_time();
    PanelDrawer panel(console, now, BRDANA);
    panel.draw_title_box();
    select_birthdays(table, now, BRDANA.days, panel);
    // Everything shown is drawn: the table is let go before the wait, so that the entry mode
    // started meanwhile finds it free.
    table.close();

    // A click ends the wait as a key does.
    const platform::ClickLayer clicks(console.screen().clicks(), platform::any_click_is_a_key());
    console.wait_key(kWaitSeconds);
    toolkit::leave_screen_mode(console);
}

}  // namespace kalendici::reminder
