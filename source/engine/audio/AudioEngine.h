#pragma once

#include <functional>
#include <string>

namespace engine {
namespace experimental {

// Sound effects: any number of short sounds at once (up to the mixer's
// channel count), each playing instance known by an id.
//
// Every call is made on the main thread. The device opens on first use; with
// no audio device every call fails quietly (play2d returns INVALID_AUDIO_ID).
//
// Finish callbacks never run from inside the mixer: an effect that ends by
// itself is collected by update(), which the director calls at the start of
// every frame, and its callback runs there.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

    using FinishCallback = std::function<void(int id, const std::string& filePath)>;

    // Starts the sound file (WAV, OGG or MP3) at the volume (0 to 1, clamped),
    // once or looping. Returns the new effect's id, or INVALID_AUDIO_ID when
    // the file cannot be read, every channel is busy or there is no device.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f);

    // Ends the effect at once; its finish callback does not run.
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void pauseAll();
    static void resume(int id);
    static void resumeAll();

    static void setVolume(int id, float volume);
    static float getVolume(int id);
    // Turning looping off lets the current pass end; the effect then
    // finishes like one played once. Turning it on makes a one-shot effect
    // repeat.
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    // PLAYING or PAUSED for a live effect, ERROR for an unknown or ended one.
    static AudioState getState(int id);

    // Called once on the main thread when the effect ends by itself (not
    // when it is stopped). Replaces an earlier callback; an empty one clears it.
    static void setFinishCallback(int id, const FinishCallback& callback);

    // Frame entry point: retires the effects that have ended by themselves
    // and runs their finish callbacks. The director calls it at the start of
    // each frame; tests call it directly.
    static void update();

    // Loads the file into the cache now instead of at its first play.
    static bool preload(const std::string& filePath);
    // Stops the effects playing the file and drops it from the cache.
    static void uncache(const std::string& filePath);
    static void uncacheAll();

    // Stops everything, empties the cache and lets the device go. The next
    // call opens it again.
    static void end();
};

} // namespace experimental
} // namespace engine
