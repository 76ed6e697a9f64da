// The sound libraries under SDL on POSIX print their failures to standard error (ALSA's
// "cannot find card", PulseAudio's missing runtime directory); a machine without sound is no
// fault of the user's, so standard error is closed to them while the device is looked for.
// Windows' audio drivers print nothing: there it does nothing.
#pragma once

namespace kalendici::platform {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace kalendici::platform
