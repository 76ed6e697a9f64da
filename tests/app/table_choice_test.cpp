// Which file is the table: the program takes the name Kalendic.dbf where it is there, and
// otherwise the first, in the order of its bytes, of the names that differ from it only in
// case, whatever each is. The desktop wrapper must choose the same file by the same rule at a
// login and start the program only when that one is a regular file: a FIFO there would be a
// process hanging at every login. And a table that is a FIFO, or a link to one, is refused at
// once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "birthdays/birthday_table.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/pty_session.h"
#include "support/table_files.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::run_command;

enum class Kind { regular, fifo, directory, link_to_regular, link_to_fifo, dangling_link };

struct Entry {
    const char* name;
    Kind kind;
};

void make(const fs::path& directory, const Entry& entry) {
    const fs::path path = directory / entry.name;
    switch (entry.kind) {
        case Kind::regular: kalendici::testing::write_bytes(path, "a table"); break;
        case Kind::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case Kind::directory: fs::create_directory(path); break;
        case Kind::link_to_regular:
            kalendici::testing::write_bytes(directory / "elsewhere.dbf", "a table");
            fs::create_symlink("elsewhere.dbf", path);
            break;
        case Kind::link_to_fifo:
            ASSERT_EQ(::mkfifo((directory / "pipe").c_str(), 0644), 0);
            fs::create_symlink("pipe", path);
            break;
        case Kind::dangling_link: fs::create_symlink("gone.dbf", path); break;
    }
}

struct Contents {
    std::vector<Entry> entries;
    const char* chosen;  // by the program
    bool started;        // by the wrapper: the chosen file is a regular file
};

const Contents kContents[] = {
    {{}, "Kalendic.dbf", false},
    {{{"Kalendic.dbf", Kind::regular}}, "Kalendic.dbf", true},
    {{{"kalendic.dbf", Kind::regular}, {"KALENDIC.DBF", Kind::fifo}}, "KALENDIC.DBF", false},
    {{{"kalendic.dbf", Kind::fifo}, {"KALENDIC.DBF", Kind::regular}}, "KALENDIC.DBF", true},
    {{{"Kalendic.dbf", Kind::fifo}, {"KALENDIC.DBF", Kind::regular}}, "Kalendic.dbf", false},
    {{{"kALENDIC.dbf", Kind::regular}, {"KaLeNdIc.DbF", Kind::directory}}, "KaLeNdIc.DbF", false},
    {{{"Kalendic.dbf", Kind::link_to_regular}}, "Kalendic.dbf", true},
    {{{"Kalendic.dbf", Kind::link_to_fifo}, {"kalendic.dbf", Kind::regular}}, "Kalendic.dbf", false},
    {{{"Kalendic.dbf", Kind::dangling_link}, {"kalendic.dbf", Kind::regular}}, "Kalendic.dbf", false},
    {{{"kalendic.dbf", Kind::regular}, {"Kalendic.dbf.bak", Kind::fifo}}, "kalendic.dbf", true},
};

TEST(TableChoice, TheProgramAndTheLoginWrapperTakeTheSameFile) {
    kalendici::testing::InScratchDirectory directory;
    // The wrapper, as installed, but starting tests/app/desktop_stand_in.sh, which says where.
    for (std::size_t c = 0; c < std::size(kContents); ++c) {
        const Contents& contents = kContents[c];
        SCOPED_TRACE("directory contents " + std::to_string(c + 1) + ", the program's choice " + contents.chosen);
        const fs::path data = directory.path() / std::to_string(c);
        const fs::path tables = data / "kalendici";
        fs::create_directories(tables);
        for (const Entry& entry : contents.entries) make(tables, entry);

        EXPECT_EQ(birthdays::table_file(tables), tables / contents.chosen);

        // The window at a login, or the notification instead.
        const std::pair<const char*, std::string> logins[] = {
            {"--login", "kalendic " + tables.string() + " //GUI\n"},
            {"--login-notification", "kalendici " + tables.string() + " notify\n"},
        };
        for (const auto& [argument, program] : logins) {
            SCOPED_TRACE(argument);
            const fs::path started = data / "started";
            const auto wrapper =
                run_command("env XDG_DATA_HOME=" + data.string() + " KALENDICI_STARTED=" + started.string() +
                            " sh " KALENDICI_DESKTOP_WRAPPER " " + argument);
            EXPECT_EQ(wrapper.status, 0) << wrapper.output;
            EXPECT_EQ(fs::exists(started), contents.started);
            if (contents.started) {
                EXPECT_EQ(kalendici::testing::read_bytes(started), program);
            }
            fs::remove(started);
        }
    }
}

// The reminder and the entry mode on a FIFO, and on a link to one: the message, status 1, at once.
TEST(TableChoice, AFifoOrALinkToOneEndsTheProgramAtOnce) {
    for (const Kind kind : {Kind::fifo, Kind::link_to_fifo}) {
        SCOPED_TRACE(kind == Kind::fifo ? "a FIFO" : "a link to a FIFO");
        kalendici::testing::InScratchDirectory directory;
        make(".", {"Kalendic.dbf", kind});
        const std::string message = "Kalendic.dbf nije obična datoteka";
        // timeout(1) ends a program that waits for a writer, with status 124.
        const auto reminder = run_command("timeout 10 " KALENDICI_PROGRAM);
        EXPECT_EQ(reminder.status, 1) << reminder.output;
        EXPECT_NE(reminder.output.find(message), std::string::npos) << reminder.output;

        platform::PtySession entry(KALENDICI_PROGRAM, {"/U"});
        const std::optional<platform::ProgramEnd> end = entry.wait_end();
        ASSERT_TRUE(end) << "the entry mode waits";
        EXPECT_FALSE(end->signalled);
        EXPECT_EQ(end->value, 1);
        EXPECT_NE(entry.output().find(message), std::string::npos) << entry.output();
        EXPECT_EQ(entry.modes().c_lflag, entry.modes_at_start().c_lflag);
    }
}

}  // namespace
}  // namespace kalendici::app
