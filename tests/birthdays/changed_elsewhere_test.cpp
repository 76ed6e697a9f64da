// A table that another program changes while we hold it, taking no lock (saving in place as
// python3-dbf and GDAL do, or writing a new file and renaming it over ours as editors do), is
// never written over: the add or delete that follows is refused, nothing is written, and the
// file stays as that program left it. The same on a table read into memory and on one mapped
// from the file (1 MiB and more), whose untouched pages show the other program's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::birthdays {
namespace {

namespace fs = std::filesystem;
using kalendici::testing::read_bytes;
using kalendici::testing::run_command;

constexpr const char* kChangedByAnother =
    "Kalendic.dbf je promijenio drugi program dok je bio otvoren ovdje: ništa nije zapisano, tablica je kakvu ju "
    "je on ostavio";

struct Fixture {
    const char* what;
    int people;
    int note_width;  // a further field, so that fewer records make a mapped table
};

const Fixture kFixtures[] = {
    {"5 people, read into memory", 5, 0},
    {"30,000 people (1.35 MB), mapped", 30'000, 0},
    {"4,100 people with a note field (1.07 MB), mapped", 4'100, 217},
};

struct PeerChange {
    std::string what;
    std::string command;  // run in the table's directory
    int most_people;      // python3-dbf packs in a time that grows with the square of the records
};

std::string peer_change(const std::string& how) {
    return kalendici::testing::system_python() + " " KALENDICI_SOURCE_DIR "/tests/birthdays/peer_tables.py change " +
           how + " Kalendic.dbf";
}

constexpr int kAnyNumber = 1'000'000;

const std::vector<PeerChange>& peer_changes() {
    static const std::vector<PeerChange> changes = {
        {"python3-dbf renames a person in place", peer_change("dbf-rename"), kAnyNumber},
        {"GDAL marks a person deleted (AUTO_REPACK=NO)", peer_change("gdal-delete"), kAnyNumber},
        {"python3-dbf deletes, packs and appends in place", peer_change("dbf-replace"), 5'000},
        {"a copy renamed over the table (cp, mv)", "cp Kalendic.dbf n.dbf && mv n.dbf Kalendic.dbf", kAnyNumber},
    };
    return changes;
}

struct OurChange {
    const char* what;
    void (*change)(BirthdayTable&);
};

const OurChange kOurChanges[] = {
    {"add",
     [](BirthdayTable& t) {
         t.add({"Novi Unos", platform::julian_day(1990, 7, 7)});
     }},
    {"delete",
     [](BirthdayTable& t) {
         t.go_first();
         t.remove_current();
     }},
};

TEST(ChangedElsewhere, AnAddOrADeleteAfterAnotherProgramsSaveWritesNothing) {
    if (!kalendici::testing::python_has("dbf") || !kalendici::testing::python_has("osgeo"))
        GTEST_SKIP() << "python3-dbf or GDAL's python3-gdal is not installed";
    kalendici::testing::InScratchDirectory directory;
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.what);
        fs::remove("Kalendic.dbf");
        kalendici::testing::write_numbered_people(fixture.people, fixture.note_width);
        const std::string pristine = read_bytes("Kalendic.dbf");
        for (const PeerChange& peer : peer_changes()) {
            if (fixture.people > peer.most_people) continue;
            SCOPED_TRACE(peer.what);
            for (const OurChange& ours : kOurChanges) {
                SCOPED_TRACE(ours.what);
                kalendici::testing::write_bytes("Kalendic.dbf", pristine);
                BirthdayTable table = BirthdayTable::open_and_order();
                const auto changed = run_command(peer.command);
                ASSERT_EQ(changed.status, 0) << changed.output;
                const std::string left_by_peer = read_bytes("Kalendic.dbf");
                try {
                    ours.change(table);
                    ADD_FAILURE() << "wrote over the other program's change";
                } catch (const platform::TableError& e) {
                    EXPECT_STREQ(e.what(), kChangedByAnother);
                }
                EXPECT_EQ(read_bytes("Kalendic.dbf"), left_by_peer);
                EXPECT_EQ(kalendici::testing::directory_entries("."), std::vector<std::string>{"Kalendic.dbf"});
            }
        }
    }
}

// An ext4 file system with 128-byte inodes, whose times are whole seconds, in an image of the
// test's own, mounted on a loop device while the object lives.
class WholeSecondFileSystem {
public:
    explicit WholeSecondFileSystem(const fs::path& place) : image_(place / "coarse.img"), mount_point_(place / "mnt") {
        fs::create_directories(mount_point_);
        const auto made =
            run_command("truncate -s 16M " + image_.string() + " && mkfs.ext4 -q -I 128 -F " + image_.string() +
                        " && mount -o loop " + image_.string() + " " + mount_point_.string());
        mounted_ = made.status == 0;
        failure_ = made.output;
    }
    ~WholeSecondFileSystem() {
        if (mounted_) run_command("umount " + mount_point_.string());
    }
    bool mounted() const { return mounted_; }
    const std::string& failure() const { return failure_; }
    const fs::path& path() const { return mount_point_; }

private:
    fs::path image_;
    fs::path mount_point_;
    bool mounted_ = false;
    std::string failure_;
};

timespec change_time(const fs::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_ctim;
}

// A little after the clock has begun a new second: the file system's clock, which moves at the
// kernel's ticks, has begun it too.
void wait_for_a_new_second() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::this_thread::sleep_for(std::chrono::nanoseconds(1'050'000'000 - now.tv_nsec));
}

// Where the times keep whole seconds, another program's save in the same second as our own
// add leaves size and times as our add left them: the bytes tell.
TEST(ChangedElsewhere, OnWholeSecondTimesASaveInTheSameSecondAsOursIsNoticed) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system with whole-second times needs root";
    if (!kalendici::testing::python_has("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
    kalendici::testing::InScratchDirectory directory;
    const WholeSecondFileSystem coarse(directory.path());
    if (!coarse.mounted()) GTEST_SKIP() << "no file system of whole seconds can be mounted here: " << coarse.failure();
    const kalendici::testing::InDirectory inside(coarse.path());
    kalendici::testing::write_numbered_people(5);
    const std::string pristine = read_bytes("Kalendic.dbf");
    // The other program's save must land in the second of our add; a slow start may miss it.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        kalendici::testing::write_bytes("Kalendic.dbf", pristine);
        BirthdayTable table = BirthdayTable::open_and_order();
        wait_for_a_new_second();
        table.add({"Novi Unos", platform::julian_day(1990, 7, 7)});
        const timespec after_ours = change_time("Kalendic.dbf");
        ASSERT_EQ(after_ours.tv_nsec, 0) << "the times here are not whole seconds";
        const auto changed = run_command(peer_change("dbf-rename"));
        ASSERT_EQ(changed.status, 0) << changed.output;
        if (change_time("Kalendic.dbf").tv_sec != after_ours.tv_sec) continue;
        const std::string left_by_peer = read_bytes("Kalendic.dbf");
        try {
            table.go_first();
            table.remove_current();
            ADD_FAILURE() << "wrote over the other program's change";
        } catch (const platform::TableError& e) {
            EXPECT_STREQ(e.what(), kChangedByAnother);
        }
        EXPECT_EQ(read_bytes("Kalendic.dbf"), left_by_peer);
        return;
    }
    FAIL() << "the other program's save never landed in the second of our add";
}

}  // namespace
}  // namespace kalendici::birthdays
