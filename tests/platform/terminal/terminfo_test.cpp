// Reading the number of colours from compiled terminfo entries: entries of both formats made
// here byte by byte, entries compiled by ncurses' own tic, the machine's own entries, and the
// names and files that must not be read.
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal/colour_depth.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/scoped_environment.h"
#include "support/table_files.h"

namespace kalendici::platform {
namespace {

namespace fs = std::filesystem;

// Octal, as terminfo's own documentation has them: 0x011A for entries with 16-bit numbers and
// 0x021E for those with 32-bit numbers.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;

// Low byte first on any machine, as the format demands: 0x011A becomes 1A 01, and -1 becomes FF
// FF.
void put16(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// A compiled entry with these names, booleans and numbers, and no strings.
std::vector<std::uint8_t> entry(int magic, const std::string& names, int booleans,
                                const std::vector<std::int32_t>& numbers) {
    std::vector<std::uint8_t> bytes;
    // The header is six 16-bit values: magic, size of the names with their closing zero, counts of
    // booleans and of numbers, and two zeros because there are no strings.
    for (const int value :
         {magic, static_cast<int>(names.size() + 1), booleans, static_cast<int>(numbers.size()), 0, 0})
        put16(bytes, value);
    bytes.insert(bytes.end(), names.begin(), names.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), static_cast<std::size_t>(booleans), 1);
    // The numbers must start at an even offset. With "t|test", 12 header bytes, 7 of names and 2
    // booleans make 21, so one zero is added; 3 booleans make 22 and need none.
    if (bytes.size() % 2) bytes.push_back(0);
    for (const std::int32_t number : numbers) {
        put16(bytes, number & 0xFFFF);
        // The high half follows the low one: 1 << 24 is written as 00 00 00 01.
        if (magic == kMagic32) put16(bytes, (number >> 16) & 0xFFFF);
    }
    return bytes;
}

// Numbers with "colors", the fourteenth, set to `colours`.
std::vector<std::int32_t> numbers_with_colours(std::int32_t colours) {
    // The other numbers are -1, which means absent. One more follows the colours, so a reader that
    // simply took the last number would fail.
    std::vector<std::int32_t> numbers(15, -1);
    numbers[13] = colours;
    return numbers;
}

TEST(TerminfoEntry, ItsColoursAreReadInEitherFormat) {
    struct EntryCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Empty when the entry gives no usable count, be it malformed or just silent about
        // colours.
        std::optional<std::int32_t> colours;
    };
    std::vector<std::uint8_t> truncated = entry(kMagic16, "t|test", 2, numbers_with_colours(256));
    // The 15 numbers take 30 bytes. Cutting 3 removes the last number and the high byte of the
    // colours, so a reader that checks only where a number starts would run past the end.
    truncated.resize(truncated.size() - 3);
    std::vector<std::uint8_t> wrong_magic = entry(kMagic16, "t|test", 2, numbers_with_colours(256));
    // Turns the first byte from 0x1A into 0x1B, which belongs to neither format.
    wrong_magic[0] ^= 1;
    std::vector<std::uint8_t> negative_sizes = entry(kMagic16, "t|test", 2, numbers_with_colours(256));
    // Byte 3 is the high half of the names' size: 7 becomes 0xFF07, which is -249 as a signed
    // 16-bit value.
    negative_sizes[3] = 0xFF;
    const EntryCase cases[] = {
        {"16-bit numbers, 256 colours", entry(kMagic16, "t|test", 2, numbers_with_colours(256)), 256},
        {"16-bit numbers, 8 colours, an odd count before them", entry(kMagic16, "t|test", 3, numbers_with_colours(8)),
         8},
        {"32-bit numbers, direct colour", entry(kMagic32, "t|test", 2, numbers_with_colours(1 << 24)), 1 << 24},
        {"32-bit numbers, 88 colours", entry(kMagic32, "t|test", 1, numbers_with_colours(88)), 88},
        {"colors absent", entry(kMagic16, "t|test", 2, numbers_with_colours(-1)), std::nullopt},
        {"colors cancelled", entry(kMagic32, "t|test", 2, numbers_with_colours(-2)), std::nullopt},
        {"too few numbers", entry(kMagic16, "t|test", 2, {1, 2, 3}), std::nullopt},
        {"cut short", truncated, std::nullopt},
        {"another magic number", wrong_magic, std::nullopt},
        {"negative sizes", negative_sizes, std::nullopt},
        {"no header", {0x1A, 0x01, 0x00}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colours_of_terminfo_entry(c.bytes), c.colours);
    }
}

void write_entry(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the whole entry is in the
    // file before a test looks it up.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(TerminfoEntry, IsFoundUnderItsLetterOrItsCodeInTheFirstDirectoryThatHasIt) {
    const kalendici::testing::InScratchDirectory directory;
    write_entry("first/k/kt-256", entry(kMagic16, "kt-256", 0, numbers_with_colours(256)));
    write_entry("second/k/kt-256", entry(kMagic16, "kt-256", 0, numbers_with_colours(8)));
    // 6b is the code of the letter k in hexadecimal, the directory name used where file systems
    // ignore case.
    write_entry("second/6b/kt-88", entry(kMagic32, "kt-88", 0, numbers_with_colours(88)));
    const std::vector<fs::path> directories = {fs::absolute("missing"), fs::absolute("first"), fs::absolute("second")};
    // Both directories have this name with different counts; 256 shows that the earlier one wins
    // and that the missing directory before it is passed over.
    EXPECT_EQ(terminfo_colours("kt-256", directories), 256);
    EXPECT_EQ(terminfo_colours("kt-88", directories), 88);
    EXPECT_EQ(terminfo_colours("kt-none", directories), std::nullopt);
    EXPECT_EQ(terminfo_colours("", directories), std::nullopt);
}

// TERM comes from outside: it names an entry, never a path.
TEST(TerminfoEntry, ANameThatLeadsOutOfTheDirectoriesIsNotLookedUp) {
    const kalendici::testing::InScratchDirectory directory;
    // A well-formed entry outside the directory searched: if a name led there, the result would be
    // 256 and not empty.
    write_entry("secret/colours", entry(kMagic16, "x", 0, numbers_with_colours(256)));
    write_entry("terminfo/x/x", entry(kMagic16, "x", 0, numbers_with_colours(256)));
    const std::vector<fs::path> directories = {fs::absolute("terminfo")};
    // Shows first that lookup works in this directory; without that, the empty results below would
    // prove nothing.
    ASSERT_EQ(terminfo_colours("x", directories), 256);
    for (const char* name : {"../secret/colours", "x/../../secret/colours", "/x", ".", "..", ".hidden"})
        EXPECT_EQ(terminfo_colours(name, directories), std::nullopt) << name;
    // Longer than the 255 bytes that common file systems allow for a name.
    EXPECT_EQ(terminfo_colours(std::string(300, 'x'), directories), std::nullopt);
}

TEST(TerminfoEntry, AFileThatIsNoEntryIsNotWaitedOnOrRead) {
    const kalendici::testing::InScratchDirectory directory;
    fs::create_directories("terminfo/f");
    // Opening a FIFO for reading normally blocks until somebody writes, so a reader that opened it
    // that way would hang this test.
    ASSERT_EQ(::mkfifo("terminfo/f/fifo", 0600), 0);
    fs::create_directories("terminfo/d/directory");
    write_entry("terminfo/b/big", std::vector<std::uint8_t>(40000, 0x1A));
    const std::vector<fs::path> directories = {fs::absolute("terminfo")};
    for (const char* name : {"fifo", "directory", "big"})
        EXPECT_EQ(terminfo_colours(name, directories), std::nullopt) << name;
}

// ncurses' compiler writes the entries that users have: its output must read as its source says.
TEST(TerminfoEntry, EntriesCompiledByTicReadAsTheirSource) {
    if (kalendici::testing::run_command("tic -V").status != 0) GTEST_SKIP() << "tic (ncurses-bin) is not installed";
    const kalendici::testing::InScratchDirectory directory;
    // Each use= takes over the first entry's capabilities, and the entry's own colors and pairs
    // replace the inherited ones. 0x1000000 is 1 << 24, too large for a 16-bit number, so that
    // entry needs the 32-bit format.
    kalendici::testing::write_bytes("entries.src",
                                    "kt-16|sixteen colours,\n\tam, cols#80, lines#25, colors#16, pairs#256,\n"
                                    "kt-256|256 colours,\n\tuse=kt-16, colors#256, pairs#65536,\n"
                                    "kt-direct|direct colour,\n\tuse=kt-16, colors#0x1000000, pairs#0x10000,\n");
    // -o sends the result to a directory of this test in place of the user's own database; -x
    // makes tic keep capabilities it does not know.
    const auto compiled = kalendici::testing::run_command("tic -x -o compiled entries.src");
    ASSERT_EQ(compiled.status, 0) << compiled.output;
    const std::vector<fs::path> directories = {fs::absolute("compiled")};
    EXPECT_EQ(terminfo_colours("kt-16", directories), 16);
    EXPECT_EQ(terminfo_colours("kt-256", directories), 256);
    EXPECT_EQ(terminfo_colours("kt-direct", directories), 1 << 24);
}

// The terminal's environment carries the colours of TERM's entry, found through TERMINFO.
TEST(TerminfoEntry, TheEntryOfTheTerminalInUseIsRead) {
    const kalendici::testing::InScratchDirectory directory;
    write_entry("own/k/kt-own", entry(kMagic32, "kt-own", 0, numbers_with_colours(256)));
    const std::string own = fs::absolute("own").string();
    // The variables live only inside the lambda, so TERM and TERMINFO are set just while the
    // environment is read, and the checks below work from the returned values.
    const TerminalEnvironment environment = [&] {
        const kalendici::testing::ScopedVariable term("TERM", "kt-own"), terminfo("TERMINFO", own.c_str());
        return current_terminal_environment();
    }();
    EXPECT_EQ(environment.terminfo_colours, 256);
    EXPECT_EQ(detect_colour_depth(environment), ColourDepth::indexed256);
}

TEST(TerminfoEntry, TheMachinesOwnEntriesAreFound) {
    const std::vector<fs::path> directories = terminfo_directories();
    // Tests whether there is a value, not its size: a machine without the entry skips, one with a
    // wrong count fails below.
    if (!terminfo_colours("xterm-256color", directories)) GTEST_SKIP() << "no terminfo entry for xterm-256color here";
    EXPECT_EQ(terminfo_colours("xterm-256color", directories), 256);
    EXPECT_EQ(terminfo_colours("xterm", directories), 8);
}

}  // namespace
}  // namespace kalendici::platform
