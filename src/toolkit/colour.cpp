#include "toolkit/colour.h"

#include "platform/base/ascii_case.h"
#include "platform/console/video_kit.h"

namespace kalendici::toolkit {

namespace {

constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kBright = 8;

// The program's shades, set in this order: colour number, red, green, blue.
struct PaletteChange {
    int colour_number;
    int red, green, blue;
};
// clang-format off
constexpr PaletteChange kPaletteChanges[] = {
    {5, 0, 30, 30},  {2, 45, 45, 45}, {3, 30, 60, 60}, {1, 0, 38, 35},
    {6, 55, 55, 55}, {9, 5, 5, 63},   {13, 5, 5, 50},  {14, 5, 5, 35},
};
// clang-format on

// The areas of the screens that lie side by side, as the colour numbers of their backgrounds
// (blinking off): 7 the list and the window (N/W, W/W), 2 the dialog body (N/G), 15 the input
// fields (N/W*), 6 the menu items, the buttons and the list's highlight (N/RG), 3 the selected
// menu item or button (N/BG). With 16 colours 2 and 7 come out the same grey, 6 and 15 the same
// white; the second of a pair gives way.
constexpr platform::ApartBackgrounds kApartBackgrounds[] = {
    {7, 2},   // the list beside the dialog body
    {2, 15},  // the dialog body around the input fields
    {6, 15},  // the menu items and buttons, and the input fields
    {7, 6},   // the window and the list beside the menu items and the highlight
    {2, 6},   // the dialog body around the buttons
    {6, 3},   // the selected item among the others
};

}  // namespace

std::optional<platform::ColourPair> read_colour_entry(std::string_view entry, bool blink_mode) {
    std::uint8_t accumulated = 0;
    std::uint8_t foreground = 0;
    bool recognised = false, slash = false, bright = false, star = false;
    bool inverse = false, blank = false;
    for (std::size_t index = 0; index < entry.size() && entry[index] != ','; ++index) {
        const char character = platform::ascii_upper(entry[index]);
        switch (character) {
            case 'B': accumulated |= kBlue; break;
            case 'G': accumulated |= kGreen; break;
            case 'R': accumulated |= kRed; break;
            case 'W': accumulated |= kBlue | kGreen | kRed; break;
            case 'N': accumulated &= kBright; break;  // removes the three colour bits
            case '/':
                foreground = accumulated;
                accumulated = 0;
                slash = true;
                break;
            case '+': bright = true; break;
            case '*': star = true; break;
            case 'U': break;  // underlining shows only on monochrome adapters
            case 'I': inverse = true; break;
            case 'X': blank = true; break;
            default:
                if (platform::is_ascii_digit(character)) {
                    unsigned number = 0;
                    while (index < entry.size() && platform::is_ascii_digit(entry[index]))
                        number = (number * 10 + static_cast<unsigned>(entry[index++] - '0')) % 16;
                    --index;
                    accumulated = static_cast<std::uint8_t>(number);
                    break;
                }
                continue;  // every other character is skipped
        }
        recognised = true;
    }
    if (!recognised) return std::nullopt;

    platform::ColourPair pair;
    if (slash) {
        pair.foreground = foreground;
        pair.background = accumulated;
    } else {
        pair.foreground = accumulated;
        pair.background = 0;
    }
    if (inverse) pair = {0, 7, false};
    if (blank) pair = {0, 0, false};
    if (bright) pair.foreground |= kBright;
    if (star) {
        if (blink_mode)
            pair.blink = true;
        else
            pair.background |= kBright;
    }
    return pair;
}

std::vector<std::optional<platform::ColourPair>> read_colour_list(std::string_view colours, bool blink_mode) {
    std::vector<std::optional<platform::ColourPair>> entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = colours.find(',', start);
        entries.push_back(read_colour_entry(colours.substr(start, comma - start), blink_mode));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return entries;
}

void set_colour(platform::Console& console, std::string_view colours) {
    auto& list = console.screen().colour_list();
    const auto entries = read_colour_list(colours, console.screen().blink_mode());
    for (std::size_t index = 0; index < entries.size() && index < list.size(); ++index)
        if (entries[index]) list[index] = *entries[index];
}

platform::ColourPair output_colour(const platform::Console& console, std::string_view colours) {
    if (const auto pair = read_colour_entry(colours, console.screen().blink_mode())) return *pair;
    return console.screen().current_colour();
}

bool SETBLINK(platform::Console& console, bool on) {
    platform::ScreenModel& screen = console.screen();
    const bool previous = screen.blink_mode();
    screen.set_blink_mode(on);
    if (!on) {
        // Colours already chosen keep their look: a blinking foreground becomes a bright background.
        for (platform::ColourPair& pair : screen.colour_list()) {
            if (!pair.blink) continue;
            pair.blink = false;
            pair.background |= kBright;
        }
    }
    return previous;
}

void PALETA(platform::Console& console) {
    for (const PaletteChange& change : kPaletteChanges)
        platform::VGAPALETTE(console, change.colour_number, change.red, change.green, change.blue);
}

void keep_backgrounds_apart(platform::Console& console) { console.screen().set_apart_backgrounds(kApartBackgrounds); }

}  // namespace kalendici::toolkit
