// The built program in a real terminal (a tmux pane of 80x25): a person is added by typing,
// found, deleted, and the user leaves; the table file is checked at each step.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "entry/people_on_disk.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/tmux_pane.h"

namespace kalendici::entry {
namespace {

// The program in a tmux pane, read back as rows of text.
class TerminalSession {
public:
    explicit TerminalSession(const std::string& command) : pane_("env LANG=C.UTF-8 " + command) {
        EXPECT_TRUE(pane_.started()) << pane_.start_output();
    }

    void send(const std::string& keys) const { pane_.send(keys); }

    std::vector<std::string> rows() const {
        const std::string text = pane_.capture();
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.resize(25);
        return lines;
    }
    bool row_has(int row, const std::string& text) const {
        return rows()[static_cast<std::size_t>(row)].find(text) != std::string::npos;
    }
    bool screen_has(const std::string& text) const {
        for (const std::string& row : rows())
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
    // "x,y,visible" of the terminal's cursor.
    std::string cursor() const { return pane_.display("#{cursor_x},#{cursor_y},#{cursor_flag}"); }
    bool ended() const { return pane_.ended(); }

    // Waits until `condition` holds; the test fails with the screen shown when it does not
    // within a generous bound.
    void wait_until(const std::function<bool()>& condition, const std::string& what) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::string screen;
                for (const std::string& row : rows()) screen += row + "\n";
                FAIL() << "never saw: " << what << "\n" << screen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    testing::TmuxPane pane_;
};

constexpr int kFirstDataRow = 7;
const Person kSeed = {"Ivan Primjeric", "1969-05-31"};
const Person kMarko = {"Marko Horvat", "2010-08-15"};

TEST(EntryEndToEnd, AddFindDeleteAndLeave) {
    if (testing::run_command("tmux -V").status != 0) GTEST_SKIP() << "tmux is not installed";
    testing::InScratchDirectory directory;
    TerminalSession terminal(KALENDICI_PROGRAM " /U");

    terminal.wait_until([&] { return terminal.row_has(kFirstDataRow, "Ivan Primjeric"); }, "the seed person listed");
    EXPECT_EQ(people_on_disk(), std::vector<Person>{kSeed});

    // Add: the cursor waits in the name field; the two-digit year is this century's.
    terminal.send("d");
    terminal.wait_until([&] { return terminal.screen_has("Dodavanje"); }, "the add dialog");
    EXPECT_EQ(terminal.cursor(), "26,12,1");
    terminal.send("'marko horvat' Enter 150810");
    terminal.wait_until(
        [&] { return !terminal.screen_has("Dodavanje") && terminal.row_has(kFirstDataRow, "Marko Horvat"); },
        "the new person on the first data row");
    EXPECT_EQ(people_on_disk(), (std::vector<Person>{kSeed, kMarko}));

    // Find: from the top of the list, the search for "MAR" brings Marko to the first data row.
    terminal.send("Home");
    terminal.wait_until([&] { return terminal.row_has(kFirstDataRow, "Ivan Primjeric"); }, "the list from its top");
    terminal.send("p");
    terminal.wait_until([&] { return terminal.screen_has("Tra\u017eenje"); }, "the find dialog");
    terminal.send("MAR Enter");
    terminal.wait_until(
        [&] { return !terminal.screen_has("Tra\u017eenje") && terminal.row_has(kFirstDataRow, "Marko Horvat"); },
        "the person found on the first data row");
    EXPECT_EQ(people_on_disk(), (std::vector<Person>{kSeed, kMarko}));

    // Delete: "DA" chosen with the arrow, confirmed with Enter.
    terminal.send("b");
    terminal.wait_until([&] { return terminal.screen_has("Brisanje"); }, "the delete dialog");
    EXPECT_TRUE(terminal.row_has(11, "Marko Horvat"));
    terminal.send("Right Enter");
    terminal.wait_until([&] { return !terminal.screen_has("Brisanje") && !terminal.screen_has("Marko Horvat"); },
                        "the list without the deleted person");
    EXPECT_EQ(people_on_disk(), std::vector<Person>{kSeed});

    terminal.send("Escape");
    terminal.wait_until([&] { return terminal.ended(); }, "the program's end");
    EXPECT_EQ(people_on_disk(), std::vector<Person>{kSeed});
}

}  // namespace
}  // namespace kalendici::entry
