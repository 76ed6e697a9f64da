// What the entry-mode tests share: a birthday table in a scratch directory, UNOS run on a
// headless console with a scripted user, and readers of the list on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "entry/entry_list.h"
#include "entry/entry_mode.h"
#include "platform/console/headless_console.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/screen_cells.h"

namespace kalendici::entry {

namespace key = platform::key;

// Attribute bytes of the colour strings the entry screen uses, blinking off.
inline constexpr std::uint8_t kBlackOnGrey = 0x70;       // N/W
inline constexpr std::uint8_t kBlackOnLightGrey = 0x60;  // N/RG
inline constexpr std::uint8_t kRedOnLightGrey = 0x64;    // R/RG
inline constexpr std::uint8_t kBlackOnCyan = 0x30;       // N/BG
inline constexpr std::uint8_t kGreyOnGrey = 0x77;        // W/W
inline constexpr std::uint8_t kWhiteOnBlack = 0x0F;      // W+/N
inline constexpr std::uint8_t kWhiteOnRed = 0x4F;        // W+/R
inline constexpr std::uint8_t kWhiteOnGrey = 0x7F;       // W+/W
inline constexpr std::uint8_t kGreyOnBlack = 0x07;       // W/N

inline constexpr int kFirstDataRow = 7;
inline constexpr int kDataRows = 12;

// Person i of a test table: "Osoba 07" born on 8 January, people in birthday order by i.
inline std::string person_name(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Osoba %02d", index);
    return name;
}
inline int person_month(int index) { return 1 + index / 28; }
inline int person_day(int index) { return 1 + index % 28; }
inline int person_year(int index) { return 1950 + index % 50; }

// The list row of person i: the name in 36 columns, two blanks, the date "dd.mm.yy", two blanks.
inline std::string person_row(int index) {
    std::string row = person_name(index);
    row.resize(36, ' ');
    char date[32];
    std::snprintf(date, sizeof date, "  %02d.%02d.%02d  ", person_day(index), person_month(index),
                  person_year(index) % 100);
    return row + date;
}

using kalendici::testing::codes;

// What the data rows show: the index of the person on each row, -1 for a blank row.
inline std::vector<int> shown_people(const platform::ScreenModel& screen) {
    std::vector<int> shown;
    for (int row = kFirstDataRow; row < kFirstDataRow + kDataRows; ++row) {
        const std::string text = codes(screen, row, kListLeft, kListRight);
        int index = -1;
        if (text.find_first_not_of(' ') != std::string::npos) std::sscanf(text.c_str(), "Osoba %d", &index);
        shown.push_back(index);
    }
    return shown;
}

// What the data rows show from person `first_shown` on, of `people`.
inline std::vector<int> page_from(int first_shown, int people) {
    std::vector<int> page;
    for (int row = 0; row < kDataRows; ++row) page.push_back(first_shown + row < people ? first_shown + row : -1);
    return page;
}

// The data rows whose name cell is highlighted.
inline std::vector<int> highlighted_rows(const platform::ScreenModel& screen) {
    std::vector<int> rows;
    for (int row = 0; row < kDataRows; ++row)
        if (screen.cell(kFirstDataRow + row, kListLeft).attribute == kBlackOnLightGrey) rows.push_back(row);
    return rows;
}

inline std::vector<int> repeated(int key_code, int times) {
    return std::vector<int>(static_cast<std::size_t>(times), key_code);
}

inline std::vector<int> joined(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The menu items' first columns on row 21.
inline constexpr int kItemColumns[] = {17, 30, 41, 53};

// The item whose selected form the bar shows; 0 when none or more than one does.
inline int selected_item(const platform::ScreenModel& screen) {
    int selected = 0;
    for (int item = 1; item <= 4; ++item) {
        const platform::Cell start = screen.cell(21, kItemColumns[item - 1]);
        if (start.code != 0x10 || start.attribute != kBlackOnCyan) continue;
        if (selected != 0) return 0;
        selected = item;
    }
    return selected;
}

// Each time the program waits with nothing typed, the next step looks at the screen and types
// what the user types next.
using UserStep = std::function<void(platform::HeadlessConsole&)>;

class EntryModeTest : public ::testing::Test {
protected:
    // Writes `count` test people, in reverse birthday order on disk, unless the table already
    // holds them: the entry mode leaves the table as it was unless a dialog changes it.
    void write_people(int count) {
        if (count == people_written_) return;
        std::filesystem::remove(birthdays::kTableFileName);
        people_written_ = count;
        std::vector<testing::Person> people;
        for (int index = count - 1; index >= 0; --index)
            people.push_back(
                {person_name(index), testing::born(person_year(index), person_month(index), person_day(index))});
        testing::write_birthday_table(people);
    }

    // A dialog changed the table: the next write_people writes it again.
    void table_changed() { people_written_ = -1; }

    // Runs UNOS through the steps; a wait past the last step ends the input, which fails the
    // test with an exception.
    void run(std::vector<UserStep> steps) {
        console.on_idle([steps = std::move(steps), next = std::size_t{0}](platform::HeadlessConsole& c) mutable {
            if (next == steps.size()) return false;
            steps[next++](c);
            return true;
        });
        UNOS(console);
    }

    // Types `keys`; answers the screen at the first wait that finds nothing more typed, then
    // leaves with Esc (twice when a dialog is open).
    platform::ScreenModel screen_after(const std::vector<int>& keys) {
        console.type_keys(keys);
        std::optional<platform::ScreenModel> seen;
        const UserStep escape = [](platform::HeadlessConsole& c) { c.type_keys({key::kEscape}); };
        run({[&](platform::HeadlessConsole& c) {
                 seen = c.screen();
                 c.type_keys({key::kEscape});
             },
             escape});
        return *seen;
    }

    testing::InScratchDirectory directory;
    platform::HeadlessConsole console;

private:
    int people_written_ = -1;
};

}  // namespace kalendici::entry
