/*
 * Plays each sound through one of two engines. Effects go to AudioEngine and are known by
 * m_audioId; the single background music goes to SimpleAudioEngine and is known by s_currentMusic,
 * with m_audioId at -1. m_state is 0 when idle, 1 when playing and 2 when paused. Instances join a
 * shared list when built and leave it in release, which lets the group calls find them and late
 * finish notices check their target. A self-releasing sound may delete itself inside play, stop or
 * finished, so its pointer must not be used after those calls.
 */
#include "player/sound/VxSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "models/resources/VxModelSound.h"
#include "player/services/VxPSettingsController.h"

#include <algorithm>

using engine::SimpleAudioEngine;
using engine::experimental::AudioEngine;

namespace {

// The list does not own its sounds. As a static inside a function it is made on first use,
// whatever the order in which other statics are set up.
std::vector<VxSound*>& liveSounds()
{
    static std::vector<VxSound*> list;
    return list;
}

VxSound* s_currentMusic = nullptr;

// Compares addresses without reading through the pointer, so it can be asked about an instance
// that has been deleted.
bool isLive(const VxSound* sound)
{
    const std::vector<VxSound*>& list = liveSounds();
    return std::find(list.begin(), list.end(), sound) != list.end();
}

// Group 0 selects the sounds of every group.
bool matches(const VxSound* sound, std::int32_t group)
{
    return group == 0 || sound->group() == group;
}

} // namespace

VxSound::VxSound(const std::shared_ptr<VxModelSound>& model, std::int32_t group) : m_model(model), m_group(group)
{
    liveSounds().push_back(this);
}

VxSound::~VxSound()
{
    // An instance deleted without its release leaves nothing behind either.
    if (m_listed) {
        // release clears m_listed, so the delete in destroy does not release a second time.
        release();
    }
}

const std::vector<VxSound*>& VxSound::sounds()
{
    return liveSounds();
}

VxSound* VxSound::currentMusic()
{
    return s_currentMusic;
}

std::string VxSound::path() const
{
    return m_model ? m_model->filePath() : std::string();
}

void VxSound::release()
{
    // Cleared before stop is called below, which would otherwise destroy this instance in the
    // middle of its own release.
    m_releaseWhenDone = false;
    if (m_onRelease) {
        // The callback may drop what it captured: run a copy.
        std::function<void()> callback = m_onRelease;
        callback();
    }
    // Detaches the finish callback and clears s_currentMusic where this sound holds them, so
    // neither keeps pointing at an instance about to be deleted.
    stop();
    std::vector<VxSound*>& list = liveSounds();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        list.erase(it);
    }
    m_listed = false;
    m_onRelease = nullptr;
    m_model.reset();
}

void VxSound::destroy(VxSound* sound)
{
    if (sound == nullptr) {
        return;
    }
    sound->release();
    delete sound;
}

void VxSound::installFinishHandler()
{
    VxSound* self = this;
    AudioEngine::setFinishCallback(m_audioId, [self](int id, const std::string&) {
        // A notice that outlived its instance (deleted by an earlier notice of
        // the same frame) is dropped.
        if (isLive(self)) {
            self->finished(id);
        }
    });
}

void VxSound::play(bool loop, bool asMusic)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    if ((asMusic && settings->muteBackgroundSound) || (!asMusic && settings->muteEffectsSound)) {
        // A refused self-releasing sound would otherwise stay in the list
        // until a destroying stop: every muted click would leak one.
        if (m_releaseWhenDone) {
            destroy(this);
        }
        return;
    }
    // Set aside while the flag is off, because the stop below would delete this instance when the
    // current music is played again.
    const bool releaseWhenDone = m_releaseWhenDone;
    m_releaseWhenDone = false;

    std::int32_t oldId = -1;
    if (s_currentMusic == this) {
        stop();
    } else {
        // An effect played again keeps its old playback until the new one has been started; it is
        // ended further down.
        oldId = m_audioId;
    }

    if (asMusic) {
        if (s_currentMusic != nullptr) {
            // This may delete the other sound if it is self-releasing. stop also clears
            // s_currentMusic, which is set again below.
            s_currentMusic->stop();
        }
        SimpleAudioEngine::getInstance()->playBackgroundMusic(path(), loop);
        // Music has no audio id; -1 together with s_currentMusic sends the other methods to the
        // music engine.
        m_audioId = -1;
        m_state = 1;
        s_currentMusic = this;
        m_musicLoop = loop;
    } else {
        m_audioId = AudioEngine::play2d(path(), loop, 1.0f);
        // An effect the engine could not start (missing file, no channel)
        // is over at once; otherwise a self-releasing one would never go.
        m_state = m_audioId == -1 ? 0 : 1;
        // A looping effect has no end to report; stopLooping installs the handler when the loop is
        // turned off. Music gets none, so a self-releasing one goes when it is stopped.
        if (!loop && m_audioId != -1) {
            installFinishHandler();
        }
    }

    if (oldId != -1) {
        // Detached before the stop, so the end of the old playback is not reported to this
        // instance.
        AudioEngine::setFinishCallback(oldId, AudioEngine::FinishCallback());
        AudioEngine::stop(oldId);
    }
    m_releaseWhenDone = releaseWhenDone;
    if (m_state == 0 && m_releaseWhenDone) {
        // Deletes this instance, so no member may be touched afterwards.
        destroy(this);
    }
}

void VxSound::finished(int id)
{
    // A notice with another id belongs to an earlier playback and must not end the present one.
    if (id != m_audioId) {
        return;
    }
    m_audioId = -1;
    m_state = 0;
    if (m_releaseWhenDone) {
        destroy(this);
    }
}

void VxSound::stop()
{
    if (m_state == 0) {
        return;
    }
    const bool releaseWhenDone = m_releaseWhenDone;
    m_releaseWhenDone = false;
    if (m_audioId != -1) {
        AudioEngine::setFinishCallback(m_audioId, AudioEngine::FinishCallback());
        AudioEngine::stop(m_audioId);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
        s_currentMusic = nullptr;
        m_musicLoop = false;
    }
    m_audioId = -1;
    m_state = 0;
    // m_state is already 0, so the stop that release makes returns at once instead of recursing.
    // The instance is gone when destroy returns.
    if (releaseWhenDone) {
        destroy(this);
    }
}

void VxSound::pause()
{
    if (m_state != 1) {
        return;
    }
    if (m_audioId != -1) {
        AudioEngine::pause(m_audioId);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    }
    m_state = 2;
}

void VxSound::resume()
{
    if (m_state != 2) {
        return;
    }
    if (m_audioId != -1) {
        AudioEngine::resume(m_audioId);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    }
    m_state = 1;
}

void VxSound::stopLooping()
{
    // Music has the id -1 and is left as it is.
    if (m_audioId == -1 || m_state == 0 || !AudioEngine::isLoop(m_audioId)) {
        return;
    }
    // Installed before the loop is turned off, so the handler is in place when the last pass ends.
    installFinishHandler();
    AudioEngine::setLoop(m_audioId, false);
}

void VxSound::setVolume(float volume)
{
    if (m_state == 0) {
        return;
    }
    if (m_audioId != -1) {
        AudioEngine::setVolume(m_audioId, volume);
    } else if (s_currentMusic == this) {
        SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(volume);
    }
}

float VxSound::volume() const
{
    if (m_state == 0) {
        return 0.0f;
    }
    if (m_audioId != -1) {
        return AudioEngine::getVolume(m_audioId);
    }
    if (s_currentMusic == this) {
        return SimpleAudioEngine::getInstance()->getBackgroundMusicVolume();
    }
    return 0.0f;
}

bool VxSound::isLoop() const
{
    // m_musicLoop is set when music starts and cleared when it stops.
    if (m_audioId == -1) {
        return m_musicLoop;
    }
    return AudioEngine::isLoop(m_audioId);
}

void VxSound::playAndRelease(const std::shared_ptr<VxModelSound>& model, std::int32_t group, bool loop, bool asMusic)
{
    if (!model) {
        return;
    }
    auto* sound = new VxSound(model, group);
    sound->setReleaseWhenDone(true);
    // The sound may already be deleted when play returns, as when it is muted or could not start,
    // so the pointer is not used again.
    sound->play(loop, asMusic);
}

void VxSound::pauseSounds(std::int32_t group)
{
    const std::vector<VxSound*> list = liveSounds();
    for (VxSound* sound : list) {
        if (isLive(sound) && matches(sound, group) && sound->m_state == 1) {
            sound->pause();
        }
    }
}

void VxSound::resumeSounds(std::int32_t group)
{
    const std::vector<VxSound*> list = liveSounds();
    for (VxSound* sound : list) {
        if (isLive(sound) && matches(sound, group) && sound->m_state == 2) {
            sound->resume();
        }
    }
}

void VxSound::stopSounds(std::int32_t group, bool destroyAll)
{
    // Walks a copy, since stop can destroy a sound and erase it from the live list, which would
    // invalidate an iteration over that list.
    const std::vector<VxSound*> list = liveSounds();
    std::vector<VxSound*> noted;
    for (VxSound* sound : list) {
        // A release callback may have ended another instance of the copy.
        if (!isLive(sound) || !matches(sound, group)) {
            continue;
        }
        // The flag is read before stop, which deletes a self-releasing sound that is playing or
        // paused; the others are noted for the second pass.
        if (destroyAll && !sound->m_releaseWhenDone) {
            noted.push_back(sound);
        }
        sound->stop();
    }
    // Destroying one sound runs its release callback, which may already have destroyed a later one
    // in this list, so each is checked again.
    for (VxSound* sound : noted) {
        if (isLive(sound)) {
            destroy(sound);
        }
    }
}
