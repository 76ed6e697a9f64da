#include "platform/window/window_tone.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/window/quiet_standard_error.h"

namespace kalendici::platform {

namespace {

constexpr int kSampleRate = 48000;
constexpr Sint16 kAmplitude = 6000;

std::vector<Sint16> square_wave(double frequency, std::chrono::microseconds duration, int sample_rate) {
    const auto count =
        static_cast<std::size_t>(std::llround(static_cast<double>(duration.count()) * sample_rate / 1e6));
    const double samples_per_half_period = sample_rate / (2.0 * frequency);
    std::vector<Sint16> samples(count);
    for (std::size_t index = 0; index < count; ++index) {
        const auto half_period =
            static_cast<long long>(std::floor(static_cast<double>(index) / samples_per_half_period));
        samples[index] = half_period % 2 == 0 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
    }
    return samples;
}

}  // namespace

WindowTone::~WindowTone() {
    if (device_ != 0) {
        // The last tone is heard out, not cut off when the program ends; a device that stopped
        // taking samples holds the end up for two seconds at most.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (SDL_GetQueuedAudioSize(device_) > 0 && std::chrono::steady_clock::now() < give_up) SDL_Delay(5);
        SDL_CloseAudioDevice(device_);
    }
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowTone::play(double frequency, std::chrono::microseconds duration) {
    if (!open()) return;
    // A tone replaces what is left of the one before, as the speaker's next note did.
    SDL_ClearQueuedAudio(device_);
    const std::vector<Sint16> samples = square_wave(frequency, duration, sample_rate_);
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

bool WindowTone::open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    sample_rate_ = obtained.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

}  // namespace kalendici::platform
