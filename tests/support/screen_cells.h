// Reading a screen model back for the screen tests.
#pragma once

#include <string>

#include "platform/console/screen_model.h"

namespace kalendici::testing {

// The codes of a row from column `first` to column `last`.
inline std::string codes(const platform::ScreenModel& screen, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) text.push_back(static_cast<char>(screen.cell(row, column).code));
    return text;
}

}  // namespace kalendici::testing
