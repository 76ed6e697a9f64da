// While the entry mode holds the table, a second kalendic and a peer that writes under its own
// lock are kept out, and the table stays as it was.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/birthday_table.h"
#include "support/peer_programs.h"
#include "app/pty_program.h"
#include "support/table_files.h"
#include "support/current_directory.h"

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

    kalendici::testing::PtyProgram holder(place, {"/U"});
    for (int i = 0; i < 500 && !locked_by_someone("Kalendic.dbf"); ++i) {
        holder.read_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(locked_by_someone("Kalendic.dbf")) << holder.output();

    const std::string message = "Kalendic.dbf is in use by another program";
    const auto reminder = run_command("cd " + place.string() + " && " KALENDICI_PROGRAM);
    EXPECT_EQ(reminder.status, 1);
    EXPECT_NE(reminder.output.find(message), std::string::npos) << reminder.output;
    kalendici::testing::PtyProgram second(place, {"/U"});
    EXPECT_EQ(second.wait_for_exit(), 1);
    EXPECT_NE(second.output().find(message), std::string::npos) << second.output();

    // util-linux flock(1) stands for a peer that writes only under its own lock.
    const auto peer = run_command("cd " + place.string() +
                                  " && flock -n Kalendic.dbf -c 'printf x >> Kalendic.dbf'");
    EXPECT_EQ(peer.status, 1) << peer.output;
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);

    holder.signal(SIGTERM);
    holder.wait_for_exit();
    EXPECT_FALSE(locked_by_someone("Kalendic.dbf"));
    EXPECT_EQ(read_bytes("Kalendic.dbf"), before);
    EXPECT_NO_THROW(BirthdayTable::open_and_order());
}

}  // namespace
}  // namespace kalendici::app
