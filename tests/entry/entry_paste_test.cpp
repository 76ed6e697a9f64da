// Text pasted into the entry mode through the terminal's bracketed paste: it fills the field
// being edited and nothing else, and at the menu it does nothing, however long it is and
// whatever letters it holds. The keys typed around it keep their meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "entry/people_on_disk.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/program_end.h"
#include "support/pty_session.h"
#include "support/table_files.h"

namespace kalendici::entry {
namespace {

using platform::PtySession;

const std::vector<testing::Person> kPeople = {
    {"Marko Kovac", testing::born(1975, 3, 14)},
    {"Iva Babic", testing::born(1990, 8, 2)},
};

const std::vector<Person> kPeopleOnDisk = {{"Marko Kovac", "1975-03-14"}, {"Iva Babic", "1990-08-02"}};

// The example of a paste that once went on past the name: into the date, the add, and the menu,
// where "b" and "d" deleted and "i" left.
std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }
const std::string kSignature = pasted(
    "Ana Horvat - voditeljica nabave - ro\xC4\x91"
    "ena 12.05.1980. Tvrtka: Bebe Dobro d.o.o., Bjelovar, Dubrava");

bool shows(const PtySession& session, const std::string& text) {
    for (int row = 0; row < session.screen().rows(); ++row)
        if (session.screen().row_text(row).find(text) != std::string::npos) return true;
    return false;
}

// Reads what the program shows for a while: time to take everything it was sent.
void let_time_pass(PtySession& session, std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    session.wait_until([&] { return std::chrono::steady_clock::now() >= until; });
}

// Gives the program time to take everything it was sent, then checks that it still shows `text`.
bool still_shows(PtySession& session, const std::string& text) {
    let_time_pass(session, std::chrono::milliseconds(500));
    return shows(session, text);
}

class EntryPaste : public ::testing::Test {
protected:
    void SetUp() override { testing::write_birthday_table(kPeople); }

    const kalendici::testing::InScratchDirectory directory_;
};

TEST_F(EntryPaste, FillsTheNameFieldOnlyAndTheTypedKeysGoOn) {
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    session.type("d");
    ASSERT_TRUE(session.wait_for_text("Dodavanje"));

    session.type(kSignature);
    EXPECT_TRUE(still_shows(session, "Ana Horvat - voditeljica nabave - r"));
    EXPECT_TRUE(shows(session, "Dodavanje"));
    EXPECT_TRUE(shows(session, "Datum:\u2595  .  .  ")) << "the date field stays empty";
    EXPECT_EQ(people_on_disk(), kPeopleOnDisk);

    // The typed Enter goes on to the date; the date typed to its last position adds the person.
    session.type("\r120580");
    ASSERT_TRUE(session.wait_until([] { return people_on_disk().size() == 3; }));
    const std::vector<Person> after = people_on_disk();
    EXPECT_TRUE(std::equal(kPeopleOnDisk.begin(), kPeopleOnDisk.end(), after.begin()));
    EXPECT_EQ(after.back().date, "1980-05-12");
    EXPECT_EQ(after.back().name.substr(0, 10), "Ana Horvat");

    session.type("\x1b");
    EXPECT_TRUE(kalendici::testing::ended_with_status(session.wait_end(), 0));
}

TEST_F(EntryPaste, AtTheMenuDoesNothing) {
    const std::string table_before = kalendici::testing::read_bytes("Kalendic.dbf");
    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));

    session.type(pasted("bd") + kSignature +
                 pasted("\r\x1b"
                        "i"));
    EXPECT_TRUE(still_shows(session, "Unos imena"));
    EXPECT_FALSE(shows(session, "Brisanje"));
    EXPECT_FALSE(shows(session, "Dodavanje"));
    EXPECT_EQ(kalendici::testing::read_bytes("Kalendic.dbf"), table_before);

    session.type("\x1b");
    EXPECT_TRUE(kalendici::testing::ended_with_status(session.wait_end(), 0));
    EXPECT_EQ(kalendici::testing::read_bytes("Kalendic.dbf"), table_before);
}

TEST_F(EntryPaste, APasteWithoutItsEndMarkerEndsAndTheKeysCountAgain) {
    const std::string table_before = kalendici::testing::read_bytes("Kalendic.dbf");
    // At the menu, and in the add dialog's name field: the paste stops short of its end marker
    // (once inside the marker itself), and after a pause the typed Esc still leaves.
    struct Cut {
        const char* where;
        std::string before;
        std::string paste;
    };
    const Cut cuts[] = {
        {"at the menu", "", "\x1b[200~Ana Horvat\r"},
        {"in the add dialog", "d", "\x1b[200~Ana Horvat\x1b[20"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        PtySession session(KALENDICI_PROGRAM, {"/U"});
        ASSERT_TRUE(session.wait_for_text("Unos imena"));
        session.type(cut.before);
        if (!cut.before.empty()) {
            ASSERT_TRUE(session.wait_for_text("Dodavanje"));
        }
        session.type(cut.paste);
        // Twice the pause that ends a paste; the keys typed after it are keys again.
        let_time_pass(session, std::chrono::milliseconds(1000));
        EXPECT_TRUE(shows(session, "Unos imena"));
        if (!cut.before.empty()) {
            EXPECT_TRUE(shows(session, "Ana Horvat"));
            session.type("\x1b");
            ASSERT_TRUE(session.wait_until([&] { return !shows(session, "Dodavanje"); }))
                << "Esc did not leave the add dialog";
        }
        session.type("\x1b");
        const std::optional<platform::ProgramEnd> end = session.wait_end();
        ASSERT_TRUE(end) << "Esc did not leave after the cut paste";
        EXPECT_FALSE(end->signalled);
        EXPECT_EQ(end->value, 0);
        EXPECT_EQ(kalendici::testing::read_bytes("Kalendic.dbf"), table_before);
    }
}

}  // namespace
}  // namespace kalendici::entry
