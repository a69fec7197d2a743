#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VxModelSound;

// One playing (or playable) instance of a sound model: an effect through the
// effect engine (many at once, each with its own id) or the one background
// music. Every live instance stands in one process-wide list, so that the
// sounds of a group can be paused, resumed and stopped together. The mute
// flags of the saved progress are honoured when a sound is played.
//
// Created with new; ended with `destroy` (or `release` then delete). A
// self-releasing instance (`setReleaseWhenDone`) deletes itself when it
// finishes, is stopped, or its play is refused while muted, so after `play`
// its creator must not touch it again. Main thread only.
class VxSound {
public:
    // Groups: 0 interface, 1 game world, 2 player character. Group 0 in the
    // group operations means every group.
    VxSound(const std::shared_ptr<VxModelSound>& model, std::int32_t group);
    ~VxSound();

    VxSound(const VxSound&) = delete;
    VxSound& operator=(const VxSound&) = delete;

    // Runs the release callback, stops the sound and takes it off the list.
    void release();
    // release, then delete.
    static void destroy(VxSound* sound);

    // Run first when the instance is released.
    void setReleaseCallback(const std::function<void()>& callback) { m_onRelease = callback; }
    void setReleaseWhenDone(bool release) { m_releaseWhenDone = release; }
    bool releaseWhenDone() const { return m_releaseWhenDone; }

    // Plays once or looping, as an effect or as the background music; does
    // nothing while that kind of sound is muted.
    void play(bool loop, bool asMusic);
    void stop();
    void pause();
    void resume();
    // A looping effect ends after its current pass.
    void stopLooping();
    void setVolume(float volume);
    float volume() const;
    bool isLoop() const;

    // 0 stopped, 1 playing, 2 paused.
    std::int32_t state() const { return m_state; }
    std::int32_t group() const { return m_group; }
    std::int32_t audioId() const { return m_audioId; }
    const std::shared_ptr<VxModelSound>& model() const { return m_model; }

    // Fire and forget: a new self-releasing instance of the model (nothing
    // for an empty one) played at once.
    static void playAndRelease(const std::shared_ptr<VxModelSound>& model, std::int32_t group, bool loop, bool asMusic);

    static void pauseSounds(std::int32_t group);
    static void resumeSounds(std::int32_t group);
    // Stops every sound of the group; with destroy, also deletes the ones
    // that are not self-releasing (the self-releasing ones go when stopped).
    static void stopSounds(std::int32_t group, bool destroy);

    // Every live instance, in creation order.
    static const std::vector<VxSound*>& sounds();
    // The instance playing the background music, or null.
    static VxSound* currentMusic();

private:
    void finished(int id);
    void installFinishHandler();
    std::string path() const;

    std::shared_ptr<VxModelSound> m_model;
    std::int32_t m_group = 0;
    std::int32_t m_audioId = -1;
    std::int32_t m_state = 0;
    bool m_releaseWhenDone = false;
    bool m_musicLoop = false;
    bool m_listed = true;
    std::function<void()> m_onRelease;
};
