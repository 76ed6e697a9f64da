// The window's tone where there is no audio device (POSIX: ALSA without a card): silent, and
// nothing of the sound libraries' on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/window/window_fixture.h"
#include "support/current_directory.h"
#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

using testing::ScopedVariable;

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
