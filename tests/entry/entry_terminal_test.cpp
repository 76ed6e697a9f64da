// The entry mode as a user sees it: the built program runs with /U in tmux, a real terminal
// emulator, which is read back cell by cell with its characters and 24-bit colours; keys are
// sent as the terminal's own escape sequences.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "entry/entry_mode_fixture.h"
#include "support/eventually.h"
#include "support/table_files.h"
#include "support/tmux_pane.h"

namespace kalendici::entry {
namespace {

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& rgb) {
    return out << '(' << rgb.red << ", " << rgb.green << ", " << rgb.blue << ')';
}

// Colour numbers as the entry mode's palette shows them, 255 * c / 63 to the nearest whole.
constexpr Rgb kBlack{0, 0, 0};            // 0
constexpr Rgb kPaleCyan{121, 243, 243};   // 3: 30, 60, 60
constexpr Rgb kRed{170, 0, 0};            // 4: 42, 0, 0
constexpr Rgb kLightGrey{223, 223, 223};  // 6: 55, 55, 55
constexpr Rgb kGrey{170, 170, 170};       // 7: 42, 42, 42
constexpr Rgb kWhite{255, 255, 255};      // 15
constexpr Rgb kUnset{-1, -1, -1};         // the terminal's default colour

struct TerminalCell {
    char32_t character = U' ';
    Rgb foreground = kUnset;
    Rgb background = kUnset;
};

using TerminalScreen = std::vector<std::vector<TerminalCell>>;

// Reads the SGR parameters of tmux's capture: 0, 38;2;r;g;b, 48;2;r;g;b, 39 and 49 are what
// it writes for a pane in 24-bit colour.
void apply_sgr(const std::string& parameters, Rgb& foreground, Rgb& background) {
    std::vector<int> numbers;
    std::size_t start = 0;
    do {
        const std::size_t end = parameters.find(';', start);
        const std::string part = parameters.substr(start, end == std::string::npos ? std::string::npos : end - start);
        numbers.push_back(part.empty() ? 0 : std::stoi(part));
        start = end == std::string::npos ? std::string::npos : end + 1;
    } while (start != std::string::npos);
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const int number = numbers[index];
        if (number == 0) {
            foreground = background = kUnset;
        } else if ((number == 38 || number == 48) && index + 4 < numbers.size() && numbers[index + 1] == 2) {
            const Rgb rgb{numbers[index + 2], numbers[index + 3], numbers[index + 4]};
            (number == 38 ? foreground : background) = rgb;
            index += 4;
        } else if (number == 39) {
            foreground = kUnset;
        } else if (number == 49) {
            background = kUnset;
        }
    }
}

TerminalScreen parse_capture(const std::string& capture) {
    TerminalScreen screen(1);
    Rgb foreground = kUnset, background = kUnset;
    for (std::size_t at = 0; at < capture.size();) {
        const unsigned char byte = static_cast<unsigned char>(capture[at]);
        if (byte == '\n') {
            screen.emplace_back();
            ++at;
        } else if (byte == 0x1B && at + 1 < capture.size() && capture[at + 1] == '[') {
            std::size_t end = at + 2;
            while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
            if (end < capture.size() && capture[end] == 'm')
                apply_sgr(capture.substr(at + 2, end - at - 2), foreground, background);
            at = end + 1;
        } else {
            // One UTF-8 sequence is one cell.
            const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            char32_t character = length == 1 ? byte : byte & (0x7F >> length);
            for (int index = 1; index < length && at + static_cast<std::size_t>(index) < capture.size(); ++index)
                character = (character << 6) |
                            (static_cast<unsigned char>(capture[at + static_cast<std::size_t>(index)]) & 0x3F);
            screen.back().push_back({character, foreground, background});
            at += static_cast<std::size_t>(length);
        }
    }
    return screen;
}

// The entry mode in a tmux pane, read back cell by cell; the pane's shell keeps the
// program's exit status in a file once the program has ended.
class EntryPane {
public:
    explicit EntryPane(const std::filesystem::path& directory)
        : status_file_(directory / "exit-status"),
          pane_("cd '" + directory.string() + "' && env COLORTERM=truecolor '" + std::string(KALENDICI_PROGRAM) +
                "' /U //GLYPHS:FULL; echo $? > '" + status_file_.string() + "'") {}

    bool started() const { return pane_.started(); }
    void send(const std::string& keys) { pane_.send(keys); }
    TerminalScreen screen() { return parse_capture(pane_.capture(true)); }
    const std::filesystem::path& status_file() const { return status_file_; }

    // Polls the pane until `ready` holds for its screen, for some seconds at most.
    std::optional<TerminalScreen> await(const std::function<bool(const TerminalScreen&)>& ready) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            TerminalScreen shown = screen();
            if (ready(shown)) return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

private:
    std::filesystem::path status_file_;
    testing::TmuxPane pane_;
};

const TerminalCell* cell_at(const TerminalScreen& screen, int row, int column) {
    if (row >= static_cast<int>(screen.size()) || column >= static_cast<int>(screen[row].size())) return nullptr;
    return &screen[row][column];
}

// The data row (0..11) whose first name cell has the highlight's background.
int highlighted_row(const TerminalScreen& screen) {
    for (int row = 0; row < kDataRows; ++row) {
        const TerminalCell* cell = cell_at(screen, kFirstDataRow + row, kListLeft);
        if (cell != nullptr && cell->background == kLightGrey) return row;
    }
    return -1;
}

bool shows_title(const TerminalScreen& screen) {
    const TerminalCell* cell = cell_at(screen, 3, 26);
    return cell != nullptr && cell->character == U'U' && highlighted_row(screen) >= 0;
}

class EntryTerminalTest : public EntryModeTest {
protected:
    void SetUp() override { write_people(15); }
};

TEST_F(EntryTerminalTest, WindowShowsTheTerminalMappingOfItsCells) {
    EntryPane pane(directory.path());
    ASSERT_TRUE(pane.started()) << "tmux could not start the program";
    const std::optional<TerminalScreen> screen = pane.await(shows_title);
    ASSERT_TRUE(screen) << "the entry screen did not appear";

    struct Expected {
        int row, column;
        std::u32string text;
        Rgb foreground, background;
    };
    const Expected cells[] = {
        {1, 10, U"\u2597", kWhite, kBlack},              // 0xD6 in W+/N
        {1, 11, U"\u2581\u2581\u2581", kWhite, kBlack},  // 0xCD
        {2, 10, U"\u2595", kWhite, kBlack},              // 0xCA
        {2, 11, U"\u2588", kGrey, kGrey},                // the solid title row of W/W
        {2, 12, U"\u2597\u2581\u2581", kBlack, kGrey},   // 0xD6, 0xCD in N/W
        {2, 67, U"\u2596", kBlack, kGrey},               // 0xD9
        {3, 12, U"\u2595", kBlack, kGrey},               // 0xCA
        {3, 13, U"             Unos imena i datuma ro\u0111enja", kWhite, kRed},
        {3, 67, U"\u258E", kWhite, kGrey},        // 0xCF in W+/W
        {4, 12, U"\u259D", kBlack, kGrey},        // 0xD8
        {4, 13, U"\u2594\u2594", kWhite, kGrey},  // 0xC4 in W+/W
        {4, 67, U"\u2598", kWhite, kGrey},        // 0xD7
        {5, 17, U"Ime", kBlack, kGrey},
        {5, 55, U"Datum", kBlack, kGrey},
        {6, 13, U"\u2595", kBlack, kGrey},
        {6, 14, std::u32string(52, U'\u2594'), kBlack, kGrey},  // the separator joined end to end
        {6, 66, U"\u258E", kWhite, kGrey},
        {7, 17, U"Osoba 00" + std::u32string(28, U' '), kBlack, kLightGrey},
        {7, 53, U"  01.01.50", kBlack, kGrey},
        {8, 17, U"Osoba 01", kBlack, kGrey},
        {20, 13, U"\u259D", kBlack, kGrey},
        {20, 14, U"\u2594\u2594", kWhite, kGrey},
        {20, 66, U"\u2598", kWhite, kGrey},
        {21, 17, U"\u25BA Prona\u0111i \u25C4", kBlack, kPaleCyan},
        {21, 28, U"\u2584", kBlack, kGrey},
        {21, 30, U"  ", kBlack, kLightGrey},
        {21, 32, U"D", kRed, kLightGrey},
        {21, 44, U"b", kRed, kLightGrey},
        {22, 11, U"\U0001FB7C", kGrey, kGrey},     // 0xCE
        {22, 18, U"\u2580\u2580", kBlack, kGrey},  // the items' shadow, 0xDF
        {22, 68, U"\U0001FB7F", kGrey, kGrey},     // 0xCB
    };
    for (const Expected& want : cells)
        for (std::size_t index = 0; index < want.text.size(); ++index) {
            const int column = want.column + static_cast<int>(index);
            const TerminalCell* got = cell_at(*screen, want.row, column);
            ASSERT_NE(got, nullptr) << "row " << want.row << ", column " << column;
            EXPECT_EQ(static_cast<std::uint32_t>(got->character), static_cast<std::uint32_t>(want.text[index]))
                << "row " << want.row << ", column " << column;
            EXPECT_EQ(got->foreground, want.foreground) << "row " << want.row << ", column " << column;
            EXPECT_EQ(got->background, want.background) << "row " << want.row << ", column " << column;
        }
    pane.send("i");
}

TEST_F(EntryTerminalTest, ArrowKeysMoveTheHighlight) {
    EntryPane pane(directory.path());
    ASSERT_TRUE(pane.started()) << "tmux could not start the program";
    ASSERT_TRUE(pane.await(shows_title)) << "the entry screen did not appear";
    struct Step {
        std::string key;
        int row;
        std::u32string first_shown;
    };
    // 15 people: End shows persons 3 to 14, the last one highlighted.
    const Step steps[] = {
        {"Down", 1, U"Osoba 00"},  {"Down", 2, U"Osoba 00"}, {"Up", 1, U"Osoba 00"},    {"End", 11, U"Osoba 03"},
        {"PPage", 2, U"Osoba 00"}, {"Home", 0, U"Osoba 00"}, {"NPage", 9, U"Osoba 03"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        pane.send(step.key);
        const auto moved = pane.await([&](const TerminalScreen& shown) {
            std::u32string first;
            for (int column = kListLeft; column < kListLeft + 8; ++column)
                if (const TerminalCell* cell = cell_at(shown, kFirstDataRow, column)) first.push_back(cell->character);
            return highlighted_row(shown) == step.row && first == step.first_shown;
        });
        EXPECT_TRUE(moved);
    }
    pane.send("i");
    // The pane, and tmux with it, is gone once the program has ended: only the file is left.
    ASSERT_TRUE(testing::eventually([&] {
        const std::string status = testing::read_bytes(pane.status_file());
        return !status.empty() && status.back() == '\n';
    })) << "the program did not end";
    EXPECT_EQ(testing::read_bytes(pane.status_file()), "0\n");
}

}  // namespace
}  // namespace kalendici::entry
