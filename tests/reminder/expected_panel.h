// The reminder screen as it must look while it waits, built from the panel's description
// cell by cell, and a readable comparison with the screen the program drew.
#pragma once

#include <string>
#include <vector>

#include "platform/console/screen_model.h"

namespace kalendici::testing {

struct PanelText {
    std::string date_words;
    std::string time;
    std::string today_heading;
    std::vector<std::string> today_rows;
    std::string upcoming_heading;  // as finally shown, "ima:" or "imaju:"
    std::vector<std::string> upcoming_rows;
};

platform::ScreenModel expected_panel(const PanelText& text);

// The first differing cells, one line each; empty when the cells are the same.
std::string cell_differences(const platform::ScreenModel& expected, const platform::ScreenModel& actual);

}  // namespace kalendici::testing
