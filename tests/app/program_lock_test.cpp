// While the entry mode holds the table, a second entry mode and a peer that writes under its own
// lock are kept out, and the table stays as it was; the reminder, which only reads, shows it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "birthdays/birthday_table.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/program_end.h"
#include "support/pty_session.h"
#include "support/table_files.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::read_bytes;
using kalendici::testing::run_command;

// Asks, without taking it, whether some process holds a write lock on the file.
bool locked_by_someone(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (fd >= 0) ::close(fd);
    return locked;
}

TEST(ProgramLock, TheEntryModeKeepsOtherProgramsOut) {
    kalendici::testing::InScratchDirectory directory;
    birthdays::ensure_table();
    const fs::path place = directory.path();
    const std::string before = read_bytes("Kalendic.dbf");

    platform::PtySession holder(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(holder.wait_until([] { return locked_by_someone("Kalendic.dbf"); })) << holder.output();

    const std::string message = "Kalendic.dbf je zauzet: koristi ga drugi program";
    const auto reminder = run_command("cd " + place.string() + " && " KALENDICI_PROGRAM);
    EXPECT_EQ(reminder.status, 0) << reminder.output;
    EXPECT_NE(reminder.output.find("Kalendici V1.1"), std::string::npos) << reminder.output;
    platform::PtySession second(KALENDICI_PROGRAM, {"/U"});
    EXPECT_TRUE(kalendici::testing::ended_with_status(second.wait_end(), 1));
    EXPECT_NE(second.output().find(message), std::string::npos) << second.output();

    // util-linux flock(1) stands for a peer that writes only under its own lock.
    const auto peer = run_command("cd " + place.string() + " && flock -n Kalendic.dbf -c 'printf x >> Kalendic.dbf'");
    EXPECT_EQ(peer.status, 1) << peer.output;
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);

    holder.send_signal(SIGTERM);
    ASSERT_TRUE(holder.wait_end());
    EXPECT_FALSE(locked_by_someone("Kalendic.dbf"));
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);
    EXPECT_NO_THROW(birthdays::BirthdayTable::open_and_order());
}

// Adds a person in the entry mode as a user types it.
void type_an_add(platform::PtySession& session) {
    ASSERT_TRUE(session.wait_for_text("Ivan Primjeric")) << session.output();
    session.type("d");
    ASSERT_TRUE(session.wait_for_text("Dodavanje")) << session.output();
    session.type("marko horvat\r150810");
}

// Deletes the first person of the list in the entry mode, as a user confirms it.
void type_a_delete(platform::PtySession& session) {
    ASSERT_TRUE(session.wait_for_text("Ivan Primjeric")) << session.output();
    session.type("b");
    ASSERT_TRUE(session.wait_for_text("Brisanje")) << session.output();
    session.type("\x1b[C\r");  // Right to "DA", then Enter
}

std::string peer_tables(const std::string& arguments) {
    return kalendici::testing::system_python() + " " KALENDICI_SOURCE_DIR "/tests/birthdays/peer_tables.py " +
           arguments;
}

// Another program that takes no lock changes the table while the entry mode holds it; the add
// or delete that follows ends the program with the message, and the file stays as that program
// left it. Before, an add after a rename went into the old file, which no name stood for.
TEST(ProgramLock, AnotherProgramsChangeEndsTheEntryModeWithoutWritingOverIt) {
    if (!kalendici::testing::python_has("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
    struct Case {
        const char* what;
        std::string peer;  // run in the table's directory
        void (*ours)(platform::PtySession&);
    };
    const Case cases[] = {
        {"python3-dbf appends, then an add",
         kalendici::testing::system_python() +
             " -c \"import dbf; t = dbf.Table('Kalendic.dbf'); t.open(dbf.READ_WRITE); t.append({'ime': 'Peer'}); "
             "t.close()\"",
         type_an_add},
        {"a copy renamed over the table, then an add", "cp Kalendic.dbf n.dbf && mv n.dbf Kalendic.dbf", type_an_add},
        {"a copy renamed over the table, then a delete", "cp Kalendic.dbf n.dbf && mv n.dbf Kalendic.dbf",
         type_a_delete},
        {"python3-dbf renames a person, then a delete", peer_tables("change dbf-rename Kalendic.dbf"), type_a_delete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kalendici::testing::InScratchDirectory directory;
        birthdays::ensure_table();
        platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
        ASSERT_TRUE(entry.wait_until([] { return locked_by_someone("Kalendic.dbf"); })) << entry.output();
        const auto peer = run_command(c.peer);
        ASSERT_EQ(peer.status, 0) << peer.output;
        const std::string left_by_peer = read_bytes("Kalendic.dbf");
        c.ours(entry);
        EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 1));
        EXPECT_NE(entry.output().find("Kalendic.dbf je promijenio drugi program"), std::string::npos) << entry.output();
        EXPECT_EQ(entry.modes().c_lflag, entry.modes_at_start().c_lflag);
        EXPECT_EQ(read_bytes("Kalendic.dbf"), left_by_peer);
    }
}

// A table of 1 MiB and more is mapped from its file; another program that cuts the file short
// (truncate -s 100) took the pages from under the list, and the next key ended the program with
// SIGBUS. Now it ends with the message, status 1, the terminal restored, nothing written.
TEST(ProgramLock, AMappedTableCutShortEndsTheEntryModeWithTheMessage) {
    kalendici::testing::InScratchDirectory directory;
    kalendici::testing::write_numbered_people(30'000);  // 1.35 MB
    platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(entry.wait_for_text("Osoba")) << entry.output();
    const auto cut = run_command("truncate -s 100 Kalendic.dbf");
    ASSERT_EQ(cut.status, 0) << cut.output;
    entry.type("\x1b[F");  // End: the last people of the list
    EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 1));
    EXPECT_NE(entry.output().find("Kalendic.dbf je promijenio drugi program dok je bio otvoren ovdje"),
              std::string::npos)
        << entry.output();
    EXPECT_EQ(entry.modes().c_lflag, entry.modes_at_start().c_lflag);
    EXPECT_EQ(fs::file_size("Kalendic.dbf"), 100u);
}

TEST(ProgramLock, AFileSizeLimitFailsTheAddCleanly) {
    kalendici::testing::InScratchDirectory directory;
    birthdays::ensure_table();
    const std::string before = read_bytes("Kalendic.dbf");
    const std::string limit = "--fsize=" + std::to_string(before.size() + 10);
    platform::PtySession entry("/usr/bin/prlimit", {limit, KALENDICI_PROGRAM, "/U"});
    type_an_add(entry);
    EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 1));
    EXPECT_NE(entry.output().find("Kalendic.dbf se ne može zapisati (dodavanje zapisa; tablica je nepromijenjena): "
                                  "File too large"),
              std::string::npos)
        << entry.output();
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);
}

TEST(ProgramLock, RemindersRunSideBySideAndOnAReadOnlyTable) {
    kalendici::testing::InScratchDirectory directory;
    birthdays::ensure_table();
    const std::string place = directory.path().string();
    // Two reminders at once, many times over: neither keeps the other out.
    const auto pairs = run_command("cd " + place +
                                   " && for i in $(seq 200); do " KALENDICI_PROGRAM " > one.txt & " KALENDICI_PROGRAM
                                   " > two.txt || echo refused; wait $! || echo refused; done");
    EXPECT_EQ(pairs.status, 0);
    EXPECT_EQ(pairs.output, "");
    fs::remove("one.txt");
    fs::remove("two.txt");

    // A read-only table in a read-only directory, read by a user who may change neither: root
    // becomes nobody for it (setpriv needs root); any other user is such a user already.
    ::chmod("Kalendic.dbf", 0444);
    ::chmod(place.c_str(), 0555);
    const std::string as_nobody = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const auto reminder = run_command("cd " + place + " && " + as_nobody + KALENDICI_PROGRAM);
    ::chmod(place.c_str(), 0755);
    EXPECT_EQ(reminder.status, 0) << reminder.output;
    EXPECT_NE(reminder.output.find("Kalendici V1.1"), std::string::npos) << reminder.output;

    // The entry mode refuses it with the same message for root, who could write it, and for a
    // user, whom the system refuses.
    platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
    EXPECT_TRUE(kalendici::testing::ended_with_status(entry.wait_end(), 1));
    EXPECT_NE(entry.output().find("Kalendic.dbf je samo za čitanje: dozvole nikome ne daju da ga mijenja"),
              std::string::npos)
        << entry.output();
}

}  // namespace
}  // namespace kalendici::app
