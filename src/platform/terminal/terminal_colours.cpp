/*
 * Maps palette entries to what a terminal is sent, and writes that as SGR parameters.
 * terminal_colour widens an entry to 8-bit components, then packs them or searches a colour table
 * by squared distance; terminal_palette does so for all 16 numbers. terminal_backgrounds starts
 * from that palette and, at 16 colours, separates paired numbers that fell on the same colour. The
 * result means an index or a packed RGB value depending on the depth, so append_sgr_colour must be
 * given the depth the colour was made with.
 */
#include "platform/terminal/terminal_colours.h"

#include <array>
#include <limits>

namespace kalendici::platform {

namespace {

constexpr std::array<std::uint8_t, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

// clang-format off
constexpr std::array<Rgb8, 16> kAnsiColours{{
    {0, 0, 0},       {170, 0, 0},    {0, 170, 0},    {170, 85, 0},
    {0, 0, 170},     {170, 0, 170},  {0, 170, 170},  {170, 170, 170},
    {85, 85, 85},    {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
    {85, 85, 255},   {255, 85, 255}, {85, 255, 255}, {255, 255, 255},
}};
// clang-format on

int distance(Rgb8 a, Rgb8 b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    // Squares drop the sign, and at most 3 × 255² = 195075 comes out, which fits an int.
    return red * red + green * green + blue * blue;
}

template <typename ColourOf>
int nearest(Rgb8 colour, int first, int last, ColourOf colour_of) {
    int best = first;
    int best_distance = std::numeric_limits<int>::max();
    for (int index = first; index <= last; ++index) {
        const int candidate = distance(colour, colour_of(index));
        // Strictly less, so a tie keeps the lower index: {13, 13, 13} is 75 away from both 232
        // (grey 8) and 233 (grey 18), and gives 232.
        if (candidate < best_distance) {
            best = index;
            best_distance = candidate;
        }
    }
    return best;
}

std::size_t slot(std::uint8_t colour_number) { return std::size_t{colour_number} & 0x0F; }

// Exact equality: {85, 85, 86} already counts as a colour.
bool is_grey(Rgb8 colour) { return colour.red == colour.green && colour.green == colour.blue; }

// The colours that the numbers paired with `number` show as backgrounds.
std::array<bool, 16> partner_colours(std::uint8_t number, const std::array<std::uint32_t, 16>& shown,
                                     std::span<const ApartBackgrounds> apart) {
    std::array<bool, 16> taken{};
    for (const ApartBackgrounds& pair : apart) {
        // Both directions are checked, since a number may be kept in one pair and yielding in
        // another. The shown values serve as indexes here, so they must be ANSI numbers, not
        // packed RGB.
        if (pair.kept == number) taken[shown[slot(pair.yielding)]] = true;
        if (pair.yielding == number) taken[shown[slot(pair.kept)]] = true;
    }
    return taken;
}

// The nearest ANSI colour of the entry's kind that is not taken; `current` when all are.
std::uint32_t nearest_free_ansi16(Rgb8 colour, const std::array<bool, 16>& taken, std::uint32_t current) {
    std::uint32_t best = current;
    int best_distance = std::numeric_limits<int>::max();
    for (std::uint32_t index = 0; index < taken.size(); ++index) {
        const Rgb8 candidate = ansi16_rgb(static_cast<int>(index));
        if (taken[index] || is_grey(candidate) != is_grey(colour)) continue;
        const int candidate_distance = distance(colour, candidate);
        if (candidate_distance < best_distance) {
            best = index;
            best_distance = candidate_distance;
        }
    }
    return best;
}

void append_number(std::string& out, unsigned value) { out += std::to_string(value); }

}  // namespace

Rgb8 xterm256_rgb(int index) {
    if (index < 16) return ansi16_rgb(index);
    if (index >= 232) {
        // Runs from 8 at index 232 to 238 at 255; a larger index would soon overflow the byte.
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    // Base-6 digits, red first: index 208 leaves 192, digits 5, 2 and 0, so {255, 135, 0}.
    const int cube = index - 16;
    return {kCubeLevels[static_cast<std::size_t>(cube / 36)], kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
            kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

int nearest_xterm256(Rgb8 colour) { return nearest(colour, 16, 255, xterm256_rgb); }

Rgb8 ansi16_rgb(int index) { return kAnsiColours[static_cast<std::size_t>(index & 0x0F)]; }

int nearest_ansi16(Rgb8 colour) { return nearest(colour, 0, 15, ansi16_rgb); }

std::uint32_t terminal_colour(ColourDepth depth, Rgb63 entry) {
    const Rgb8 rgb = to_rgb8(entry);
    switch (depth) {
        case ColourDepth::indexed256: return static_cast<std::uint32_t>(nearest_xterm256(rgb));
        case ColourDepth::ansi16: return static_cast<std::uint32_t>(nearest_ansi16(rgb));
        case ColourDepth::automatic:
        case ColourDepth::direct: break;
    }
    return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

std::array<std::uint32_t, 16> terminal_palette(ColourDepth depth, const Palette& palette) {
    std::array<std::uint32_t, 16> shown{};
    for (std::size_t number = 0; number < shown.size(); ++number)
        shown[number] = terminal_colour(depth, palette[number]);
    return shown;
}

std::array<std::uint32_t, 16> terminal_backgrounds(ColourDepth depth, const Palette& palette,
                                                   std::span<const ApartBackgrounds> apart) {
    std::array<std::uint32_t, 16> shown = terminal_palette(depth, palette);
    if (depth != ColourDepth::ansi16) return shown;
    for (const ApartBackgrounds& pair : apart) {
        std::uint32_t& colour = shown[slot(pair.yielding)];
        if (shown[slot(pair.kept)] != colour) continue;
        // Distance is measured from the palette entry, not from the ANSI colour it fell on. If
        // both numbers show 1 and the entry is {170, 0, 0}, 1 is taken and 3 is next at 85² =
        // 7225. Partners from all pairs are avoided, as shown at that moment, so a move cannot
        // bring back a clash settled earlier.
        colour = nearest_free_ansi16(to_rgb8(palette[slot(pair.yielding)]),
                                     partner_colours(pair.yielding, shown, apart), colour);
    }
    return shown;
}

void append_sgr_colour(std::string& out, ColourDepth depth, std::uint32_t colour, bool background) {
    switch (depth) {
        case ColourDepth::ansi16: {
            // Bright colours have their own base: foreground 12 gives 90 + 4 = 94.
            const unsigned base = colour < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
            append_number(out, base + (colour & 0x07));
            return;
        }
        case ColourDepth::indexed256:
            out += background ? "48;5;" : "38;5;";
            append_number(out, colour);
            return;
        case ColourDepth::automatic:
        case ColourDepth::direct: break;
    }
    out += background ? "48;2;" : "38;2;";
    // Not masked, so the bits above the low 24 must be zero, as terminal_colour leaves them.
    append_number(out, colour >> 16);
    out += ';';
    append_number(out, (colour >> 8) & 0xFF);
    out += ';';
    append_number(out, colour & 0xFF);
}

}  // namespace kalendici::platform
