// A storm of keys at the entry mode, as from a key held down or a paste: every key is taken
// once and in order, the program answers at once afterwards, and leaving gives the table back
// unchanged and the terminal back in its own screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/program_end.h"
#include "support/pty_session.h"
#include "support/table_files.h"

namespace kalendici::entry {
namespace {

using platform::PtySession;

constexpr int kPeople = 40;

std::string name_of(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Osoba %02d", number);
    return name;
}

// The name on the list's highlighted row: the one row of names whose background differs from
// the others'; empty while there is no such row.
std::string highlighted_name(const PtySession& session) {
    struct NameRow {
        std::string name;
        platform::Rgb8 background;
    };
    std::vector<NameRow> rows;
    for (int row = 0; row < session.screen().rows(); ++row) {
        const std::string text = session.screen().row_text(row);
        const std::size_t at = text.find("Osoba ");
        if (at == std::string::npos) continue;
        rows.push_back({text.substr(at, 8), session.screen().background(row, static_cast<int>(at))});
    }
    for (const NameRow& candidate : rows) {
        int alike = 0;
        for (const NameRow& other : rows) alike += other.background == candidate.background;
        if (alike == 1 && rows.size() > 2) return candidate.name;
    }
    return {};
}

TEST(EntryKeyStorm, EveryKeyIsTakenInOrderAndTheProgramStaysAtHand) {
    const kalendici::testing::InScratchDirectory directory;
    std::vector<testing::Person> people;
    // Birthdays in the order of the numbers, so that the list is in that order too.
    for (int number = 1; number <= kPeople; ++number)
        people.push_back({name_of(number), testing::born(1980, 1 + (number - 1) / 4, 1 + (number - 1) % 4 * 7)});
    testing::write_birthday_table(people);
    const std::string table_before = kalendici::testing::read_bytes("Kalendic.dbf");

    PtySession session(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(session.wait_for_text("Unos imena"));
    ASSERT_TRUE(session.wait_until([&] { return highlighted_name(session) == name_of(1); }));

    // Keys as the terminal sends them in application mode, in rounds that come back to where
    // they started: Down, Down, Up, Up, PgDn, PgUp, Right, Left. Seven Downs after them end on
    // the eighth person only if every key was taken once, in order.
    const std::string down = "\x1bOB";
    const std::string round = down + down + "\x1bOA\x1bOA\x1b[6~\x1b[5~\x1bOC\x1bOD";
    std::string storm;
    for (int count = 0; count < 3000; ++count) storm += round;
    for (int count = 0; count < 7; ++count) storm += down;
    session.type(storm);
    EXPECT_TRUE(session.wait_until([&] { return highlighted_name(session) == name_of(8); }))
        << "highlighted: " << highlighted_name(session);

    // And it answers the next key as before.
    session.type("\x1b[F");
    EXPECT_TRUE(session.wait_until([&] { return highlighted_name(session) == name_of(kPeople); }));

    session.type("\x1b");
    EXPECT_TRUE(kalendici::testing::ended_with_status(session.wait_end(), 0));
    EXPECT_FALSE(session.screen().alternate_screen());
    EXPECT_EQ(kalendici::testing::read_bytes("Kalendic.dbf"), table_before);
}

}  // namespace
}  // namespace kalendici::entry
