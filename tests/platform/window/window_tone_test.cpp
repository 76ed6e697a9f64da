// The window's tone: a square wave of the tone's frequency and length, written by SDL's disk
// audio driver to a file that is read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/window/window_fixture.h"
#include "support/current_directory.h"
#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

using testing::ScopedVariable;

std::vector<std::int16_t> read_samples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(WindowToneTest, ATonePlaysASquareWaveOfItsFrequencyAndLength) {
    const testing::InScratchDirectory scratch;
    const std::filesystem::path file = scratch.path() / "tone.raw";
    {
        const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
        const ScopedVariable output("SDL_DISKAUDIOFILE", file.string().c_str());
        const auto console = testing::dummy_window_console();
        if (!console) GTEST_SKIP() << "no standard font: install console-setup-linux";
        // The disk driver writes in real time, slower still on a loaded machine: the console
        // hears the tone out when it ends.
        console->tone(440, 5);
    }
    const std::vector<std::int16_t> samples = read_samples(file);
    // Five clock ticks at 48 kHz, then silence.
    const long expected_length = std::lround(5 * 0.054945 * 48000);
    long sounding = 0;
    int sign_changes = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        if (samples[index] == 0) continue;
        ++sounding;
        if (index > 0 && samples[index - 1] != 0 && (samples[index] > 0) != (samples[index - 1] > 0)) ++sign_changes;
    }
    EXPECT_EQ(sounding, expected_length);
    // Two changes each period: 440 Hz for 0.2747 s.
    EXPECT_NEAR(sign_changes, 2 * 440 * 0.274725, 2);
}

}  // namespace
}  // namespace kalendici::platform
