// A file replaced whole: the new bytes appear under the name only when they are all written,
// and a failure, or a writer that gives up, leaves the old file as it was.
#include "platform/base/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/current_directory.h"
#include "support/table_files.h"

namespace kalendici::platform {
namespace {

using testing::directory_entries;
using testing::read_bytes;
using testing::write_bytes;

// Writes the bytes in two calls, so a FileReplacement that kept only the last write would show:
// "new" goes in as "n" and "ew". An error from the constructor, a write or commit() passes through
// to the caller, which the failure test below relies on.
void replace(const std::filesystem::path& file, std::string_view bytes) {
    FileReplacement replacement(file);
    replacement.write(bytes.substr(0, bytes.size() / 2));
    replacement.write(bytes.substr(bytes.size() / 2));
    replacement.commit();
}

TEST(FileReplacement, TheNewBytesTakeTheNameOnlyOnCommit) {
    const testing::InScratchDirectory scratch;
    write_bytes("out.txt", "old");
    {
        // The inner scope destroys the object before the last checks, so they also cover what the
        // destructor does after a commit.
        FileReplacement replacement("out.txt");
        replacement.write("new bytes");
        EXPECT_EQ(read_bytes("out.txt"), "old");
        EXPECT_EQ(directory_entries(scratch.path()).size(), 2u);  // the old file and the new one
        replacement.commit();
    }
    EXPECT_EQ(read_bytes("out.txt"), "new bytes");
    EXPECT_EQ(directory_entries(scratch.path()), std::vector<std::string>{"out.txt"});

    // With no old file under the name there is nothing to replace, and commit() has to create it.
    replace("made.txt", "a file that was not there");
    EXPECT_EQ(read_bytes("made.txt"), "a file that was not there");
}

TEST(FileReplacement, AWriterThatGivesUpLeavesTheOldFileAndNothingElse) {
    const testing::InScratchDirectory scratch;
    write_bytes("out.txt", "old");
    {
        // Leaving the scope without commit() is how a writer gives up: the destructor has to
        // remove the unfinished file.
        FileReplacement replacement("out.txt");
        replacement.write("half of it");
    }
    EXPECT_EQ(read_bytes("out.txt"), "old");
    EXPECT_EQ(directory_entries(scratch.path()), std::vector<std::string>{"out.txt"});
}

TEST(FileReplacement, KeepsTheOldFilesPermissions) {
    const testing::InScratchDirectory scratch;
    write_bytes("private.ics", "old");
    // Mode 0600 is narrower than what a new file gets under a common umask such as 022, so a
    // replacement made with default permissions would fail the check.
    std::filesystem::permissions("private.ics",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    replace("private.ics", "new");
    // The mask with perms::all keeps the nine read, write and execute bits and drops set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(std::filesystem::status("private.ics").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileReplacement, ALinkKeepsPointingAtTheReplacedFile) {
    const testing::InScratchDirectory scratch;
    std::filesystem::create_directory("elsewhere");
    write_bytes("elsewhere/calendar.ics", "old");
    std::filesystem::create_symlink("elsewhere/calendar.ics", "calendar.ics");
    // A link to a link: second-link.ics leads to calendar.ics and that to elsewhere/calendar.ics,
    // so following one step only would replace the first link by a file.
    std::filesystem::create_symlink("calendar.ics", "second-link.ics");

    replace("second-link.ics", "new");

    EXPECT_TRUE(std::filesystem::is_symlink("calendar.ics"));
    EXPECT_TRUE(std::filesystem::is_symlink("second-link.ics"));
    EXPECT_EQ(read_bytes("elsewhere/calendar.ics"), "new");
    // Nothing but the target may remain in its directory, so an unfinished file made beside it
    // must be gone too.
    EXPECT_EQ(directory_entries(scratch.path() / "elsewhere"), std::vector<std::string>{"calendar.ics"});
}

// A pipe (like a device, /dev/null or a terminal) is no file to put another in the place of:
// the bytes go into it, and it stays what it was.
TEST(FileReplacement, WritesIntoWhatIsNoRegularFile) {
    const testing::InScratchDirectory scratch;
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::string read_back;
    // Opening a pipe for writing blocks until someone opens it for reading, so the reader must
    // already run in its own thread when replace() starts.
    std::thread reader([&read_back] { read_back = read_bytes("pipe"); });
    replace("pipe", "through the pipe");
    // read_back belongs to the reader thread until the join, so it is compared only afterwards.
    reader.join();
    EXPECT_EQ(read_back, "through the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
}

TEST(FileReplacement, AFailureNamesTheFileAndTheCause) {
    const testing::InScratchDirectory scratch;
    std::filesystem::create_directory("a directory");
    // One path lies in a directory that does not exist, the other is itself a directory.
    for (const std::filesystem::path& file :
         {std::filesystem::path("absent/out.txt"), std::filesystem::path("a directory")}) {
        SCOPED_TRACE(file.string());
        try {
            replace(file, "bytes");
            ADD_FAILURE() << "written without error";
        } catch (const FileWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
            EXPECT_FALSE(error.cause().empty());
        }
    }
    // Neither failure may leave an unfinished file behind or create "absent".
    EXPECT_EQ(directory_entries(scratch.path()), std::vector<std::string>{"a directory"});
}

TEST(FileReplacement, AFullDeviceIsAFailureOfTheWrite) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    // The constructor stands outside EXPECT_THROW: opening the device succeeds, and the lack of
    // space must be reported by write() itself, not put off until commit().
    FileReplacement replacement("/dev/full");
    EXPECT_THROW(replacement.write("bytes"), FileWriteError);
}

}  // namespace
}  // namespace kalendici::platform
