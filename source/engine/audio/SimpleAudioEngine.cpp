/*
 * Plays background music through SDL2_mixer, taking the audio device at the first playback and
 * holding it until end(). Playback goes through ready(), while the other calls look at deviceHeld_
 * and leave the mixer alone when it is false. The loaded piece and its path change together, so
 * asking for the same path again restarts it without loading.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

namespace {

// Maps 0..1 to the mixer's 0..128, rounded to nearest: 0.3 gives 38.9, cut to 38.
int mixVolume(float volume)
{
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    static SimpleAudioEngine* instance = new SimpleAudioEngine;
    return instance;
}

void SimpleAudioEngine::end()
{
    SimpleAudioEngine* self = getInstance();
    if (!self->deviceHeld_) {
        AudioDevice::forgetFailure();
        return;
    }
    // The music goes before the hold on the device, because SDL_mixer must still be open when
    // music is freed.
    self->freeMusic();
    self->deviceHeld_ = false;
    AudioDevice::release();
}

bool SimpleAudioEngine::ready()
{
    if (!deviceHeld_) {
        deviceHeld_ = AudioDevice::acquire();
        // A volume set while no device was held was only stored, so it is applied here.
        if (deviceHeld_)
            Mix_VolumeMusic(mixVolume(volume_));
    }
    return deviceHeld_;
}

void SimpleAudioEngine::freeMusic()
{
    if (!music_)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    if (!ready())
        return;
    Mix_HaltMusic();
    if (!music_ || musicPath_ != filePath) {
        freeMusic();
        music_ = Mix_LoadMUS(filePath.c_str());
        if (!music_) {
            if (!filePath.empty())
                log("[SimpleAudioEngine] cannot load the music %s: %s", filePath.c_str(), Mix_GetError());
            return;
        }
        // Recorded only after a successful load, so the path never names a piece that is not in
        // music_.
        musicPath_ = filePath;
    }
    Mix_PlayMusic(music_, loop ? -1 : 0);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (!deviceHeld_)
        return;
    Mix_HaltMusic();
    if (releaseData)
        freeMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (deviceHeld_)
        Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (deviceHeld_)
        Mix_ResumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    // Mix_PlayingMusic stays true for paused music, hence the second test.
    return deviceHeld_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (deviceHeld_)
        Mix_VolumeMusic(mixVolume(volume_));
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    return volume_;
}

} // namespace engine
