#include "toolkit/glyphs.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/console/custom_glyphs.h"
#include "platform/console/screen_model.h"

namespace kalendici::toolkit {

namespace {

using platform::GlyphBitmap;

// Each run: first code and how many consecutive codes it loads.
// clang-format off
constexpr std::array<std::pair<std::uint8_t, std::size_t>, 21> kRunShapes{{
    {0x40, 1},
    {0x5B, 4},
    {0x60, 1},
    {0x7B, 4},
    {0xA8, 1},
    {0xAD, 2},
    {0xC2, 1},
    {0xC4, 2},
    {0xCA, 2},
    {0xCD, 3},
    {0xD1, 3},
    {0xF4, 1},
    {0x10, 2},
    {0xD4, 2},
    {0xC6, 2},
    {0x14, 1},
    {0xAF, 1},
    {0xD6, 1},
    {0xD7, 1},
    {0xD8, 1},
    {0xD9, 1},
}};
// clang-format on

// The runs cut from the custom glyph list, which holds the codes in the order they are loaded.
std::array<GlyphRun, kRunShapes.size()> make_runs() {
    std::array<GlyphRun, kRunShapes.size()> runs{};
    std::size_t offset = 0;
    for (std::size_t index = 0; index < kRunShapes.size(); ++index) {
        const auto [first_code, count] = kRunShapes[index];
        runs[index] = {first_code, platform::custom_glyphs().subspan(offset, count)};
        offset += count;
    }
    return runs;
}

}  // namespace

std::span<const GlyphRun> custom_glyph_runs() {
    static const auto runs = make_runs();
    return runs;
}

void AUXFONT(platform::Console& console) {
    // The runs change the character generator in one step: nothing is shown in between.
    for (const GlyphRun& run : custom_glyph_runs()) {
        std::vector<GlyphBitmap> bitmaps;
        for (const platform::CustomGlyph& glyph : run.glyphs) bitmaps.push_back(glyph.bitmap);
        console.screen().load_glyphs(run.first_code, bitmaps);
    }
}

}  // namespace kalendici::toolkit
