// The tone in the window: a square wave of the tone's frequency and length through SDL audio.
// The audio device is opened at the first tone, not before; where there is no audio device
// the tone is silent, without a message.
#pragma once

#include <SDL.h>

#include <chrono>

namespace kalendici::platform {

class WindowTone {
public:
    WindowTone() = default;
    ~WindowTone();
    WindowTone(const WindowTone&) = delete;
    WindowTone& operator=(const WindowTone&) = delete;

    // Queues the tone and returns at once: it plays while the caller waits out its length.
    void play(double frequency, std::chrono::microseconds duration);

private:
    bool open();

    bool tried_ = false;
    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sample_rate_ = 0;
};

}  // namespace kalendici::platform
