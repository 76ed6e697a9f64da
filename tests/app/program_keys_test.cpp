// The program's keys in a pseudo-terminal, as a user presses them: a key the system has no code
// for still ends the reminder's wait, and clearing the type-ahead buffer also forgets an Esc
// the terminal's decoder still holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry/people_on_disk.h"
#include "support/current_directory.h"
#include "support/program_end.h"
#include "support/pty_session.h"

namespace kalendici::app {
namespace {

using platform::PtySession;

bool shows(const PtySession& session, const std::string& text) {
    for (int row = 0; row < session.screen().rows(); ++row)
        if (session.screen().row_text(row).find(text) != std::string::npos) return true;
    return false;
}

TEST(ProgramKeys, F1EndsTheRemindersWait) {
    const kalendici::testing::InScratchDirectory directory;
    PtySession session(KALENDICI_PROGRAM, {});
    ASSERT_TRUE(session.wait_for_text("Kalendici V1.1"));
    session.type("\x1bOP");
    // Well before the twelve seconds the wait lasts without a key.
    EXPECT_TRUE(kalendici::testing::ended_with_status(session.wait_end(), 0));
}

TEST(ProgramKeys, AnEscTypedDuringTheDateErrorToneKeepsTheNameAndTheDateField) {
    const kalendici::testing::InScratchDirectory directory;
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    session.type("D");
    ASSERT_TRUE(session.wait_for_text("Dodavanje"));
    session.type("Marko\r99.99.99");
    ASSERT_TRUE(session.wait_for_text("Neispravan format datuma!"));
    // The tone is sounding: "x" ends the message wait, the Esc is still in the decoder when the
    // type-ahead buffer is cleared.
    session.type("x\x1b");
    ASSERT_TRUE(session.wait_until([&] { return !shows(session, "Neispravan format datuma!"); }));
    // Typed into the date field, the date ends the dialog with the name kept.
    session.type("010180");
    ASSERT_TRUE(session.wait_until([&] { return !shows(session, "Dodavanje"); }));
    session.type("\x1b");
    EXPECT_TRUE(kalendici::testing::ended_with_status(session.wait_end(), 0));
    EXPECT_EQ(entry::people_on_disk(),
              (std::vector<entry::Person>{{"Ivan Primjeric", "1969-05-31"}, {"Marko", "1980-01-01"}}));
}

}  // namespace
}  // namespace kalendici::app
