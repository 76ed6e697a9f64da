// How a program run in a pseudo-terminal ended, as a check: by itself, with the status the test
// expects, and not by a signal.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "support/pty_session.h"

namespace kalendici::testing {

// Use as EXPECT_TRUE(ended_with_status(session.wait_end(), 0)): a failure says how it ended.
inline ::testing::AssertionResult ended_with_status(const std::optional<platform::ProgramEnd>& end, int status) {
    if (!end) return ::testing::AssertionFailure() << "it did not end";
    if (end->signalled) return ::testing::AssertionFailure() << "it was ended by signal " << end->value;
    if (end->value != status) return ::testing::AssertionFailure() << "it ended with status " << end->value;
    return ::testing::AssertionSuccess();
}

}  // namespace kalendici::testing
