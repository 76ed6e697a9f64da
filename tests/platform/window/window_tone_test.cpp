// The window's tone: a square wave of the tone's frequency and length, written by SDL's disk
// audio driver to a file that is read back; and silence where there is no audio device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
        const ScopedVariable output("SDL_DISKAUDIOFILE", file.c_str());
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

TEST(WindowToneTest, WithoutAnAudioDeviceTheToneIsSilentAndSaysNothing) {
    // ALSA's "null" device list: no card, no sound server.
    const ScopedVariable driver("SDL_AUDIODRIVER", "alsa");
    const ScopedVariable card("AUDIODEV", "hw:99");
    const auto console = testing::dummy_window_console();
    if (!console) GTEST_SKIP() << "no standard font: install console-setup-linux";
    const testing::InScratchDirectory scratch;
    const std::filesystem::path errors = scratch.path() / "tone.err";
    const int saved = dup(STDERR_FILENO);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    console->tone(880, 2);
    console->tone(440, 1);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    EXPECT_EQ(std::filesystem::file_size(errors), 0u);
}

}  // namespace
}  // namespace kalendici::platform
