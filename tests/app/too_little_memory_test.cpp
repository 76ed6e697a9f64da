// A table too large for the memory the program may have (a 2 GB table under an address-space
// limit of 1 GB): the reminder and the entry mode end with a message of the program's own that
// names the file, status 1, instead of "std::bad_alloc".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/pty_session.h"
#include "support/table_files.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLimit = "--as=1000000000";
constexpr const char* kMessage = "Kalendic.dbf se ne može učitati: nema dovoljno memorije";

// Kalendic.dbf counting 44,444,444 people (2 GB), all but its header a hole in the file.
void write_a_2_gb_table() {
    kalendici::testing::write_numbered_people(0);
    std::string bytes = kalendici::testing::read_bytes("Kalendic.dbf");
    constexpr std::uint32_t kPeople = 44'444'444;
    for (int i = 0; i < 4; ++i) bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((kPeople >> (8 * i)) & 0xFF);
    bytes.pop_back();
    kalendici::testing::write_bytes("Kalendic.dbf", bytes);
    fs::resize_file("Kalendic.dbf", bytes.size() + std::uint64_t{kPeople} * 45 + 1);
}

TEST(TooLittleMemory, ATableTooLargeForTheMemoryIsRefusedByName) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    kalendici::testing::InScratchDirectory directory;
    write_a_2_gb_table();
    const auto reminder = kalendici::testing::run_command(std::string("prlimit ") + kLimit + " " KALENDICI_PROGRAM);
    EXPECT_EQ(reminder.status, 1) << reminder.output;
    EXPECT_EQ(reminder.output, std::string("kalendic: ") + kMessage + "\n");

    platform::PtySession entry("/usr/bin/prlimit", {kLimit, KALENDICI_PROGRAM, "/U"});
    const std::optional<platform::ProgramEnd> end = entry.wait_end();
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->signalled) << "signal " << end->value;
    EXPECT_EQ(end->value, 1);
    EXPECT_NE(entry.output().find(kMessage), std::string::npos) << entry.output();
    EXPECT_EQ(entry.modes().c_lflag, entry.modes_at_start().c_lflag);
}

}  // namespace
}  // namespace kalendici::app
