// While the entry mode holds the table, a second kalendic and a peer that writes under its own
// lock are kept out, and the table stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/birthdays/birthday_table.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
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
    ensure_table();
    const fs::path place = directory.path();
    const std::string before = read_bytes("Kalendic.dbf");

    platform::PtySession holder(KALENDICI_PROGRAM, {"/U"});
    ASSERT_TRUE(holder.wait_until([] { return locked_by_someone("Kalendic.dbf"); })) << holder.output();

    const std::string message = "Kalendic.dbf is in use by another program";
    const auto reminder = run_command("cd " + place.string() + " && " KALENDICI_PROGRAM);
    EXPECT_EQ(reminder.status, 1);
    EXPECT_NE(reminder.output.find(message), std::string::npos) << reminder.output;
    platform::PtySession second(KALENDICI_PROGRAM, {"/U"});
    const std::optional<platform::ProgramEnd> second_end = second.wait_end();
    ASSERT_TRUE(second_end);
    EXPECT_FALSE(second_end->signalled);
    EXPECT_EQ(second_end->value, 1);
    EXPECT_NE(second.output().find(message), std::string::npos) << second.output();

    // util-linux flock(1) stands for a peer that writes only under its own lock.
    const auto peer = run_command("cd " + place.string() + " && flock -n Kalendic.dbf -c 'printf x >> Kalendic.dbf'");
    EXPECT_EQ(peer.status, 1) << peer.output;
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);

    holder.send_signal(SIGTERM);
    ASSERT_TRUE(holder.wait_end());
    EXPECT_FALSE(locked_by_someone("Kalendic.dbf"));
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);
    EXPECT_NO_THROW(BirthdayTable::open_and_order());
}

}  // namespace
}  // namespace kalendici::app
