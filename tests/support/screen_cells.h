// Reading a screen model back for the screen tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console/screen_model.h"

namespace kalendici::testing {

// The codes of a row from column `first` to column `last`.
inline std::string codes(const platform::ScreenModel& screen, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) text.push_back(static_cast<char>(screen.cell(row, column).code));
    return text;
}

// Whether two screens hold the same cells; the first that differs when they do not.
inline ::testing::AssertionResult same_cells(const platform::ScreenModel& expected,
                                             const platform::ScreenModel& actual) {
    for (int row = 0; row < platform::kRows; ++row)
        for (int column = 0; column < platform::kColumns; ++column)
            if (!(actual.cell(row, column) == expected.cell(row, column)))
                return ::testing::AssertionFailure() << "row " << row << ", column " << column << " differs";
    return ::testing::AssertionSuccess();
}

}  // namespace kalendici::testing
