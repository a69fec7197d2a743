#pragma once

namespace engine {

// The one SDL2_mixer output that the effect engine and the music engine share.
// The first user opens it; it closes when the last user lets it go. When there
// is no usable audio device the failure is remembered (so a silent machine
// does not retry on every call) until a user lets go again.
class AudioDevice {
public:
    // Number of mixer channels, so that many effects can overlap.
    static constexpr int kChannels = 64;

    // Takes a use of the device, opening it on first use. False when there is
    // no device; the caller then holds nothing and must not call release.
    static bool acquire();
    // Gives a use back; the device closes with the last one.
    static void release();
    // Forgets an earlier failure to open, so that the next acquire tries again.
    static void forgetFailure();
};

} // namespace engine
