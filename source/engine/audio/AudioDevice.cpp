/*
 * Counts the users of one shared mixer output: the first `acquire` opens it, and the `release`
 * that brings the count to 0 closes it. After a failed open, `acquire` returns false without
 * trying SDL again until `forgetFailure` resets the state.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

namespace {

enum class DeviceState { Closed, Open, Failed };

DeviceState state = DeviceState::Closed;
int users = 0;

bool openDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // WAV needs no decoder library; MP3 and OGG do. A missing decoder only
    // makes those files fail to load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undoes the earlier steps, so a failed open leaves no audio subsystem running on its
        // behalf.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(AudioDevice::kChannels);
    return true;
}

void closeDevice()
{
    // Playback is halted before the device closes; the rest goes in reverse order of opening.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

bool AudioDevice::acquire()
{
    if (state == DeviceState::Closed)
        state = openDevice() ? DeviceState::Open : DeviceState::Failed;
    if (state != DeviceState::Open)
        return false;
    ++users;
    return true;
}

void AudioDevice::release()
{
    if (state != DeviceState::Open || users == 0)
        return;
    if (--users == 0) {
        closeDevice();
        state = DeviceState::Closed;
    }
}

void AudioDevice::forgetFailure()
{
    if (state == DeviceState::Failed)
        state = DeviceState::Closed;
}

} // namespace engine
