#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
namespace experimental {

namespace {

// One playing effect. Every effect runs on its channel as an endless loop of
// its sound; a small mixer effect counts the bytes of each pass and, at the
// end of a pass when looping is off, silences the rest and marks the effect
// ended. The main thread then halts the channel and runs the finish
// callback. So looping can be switched off and on while an effect plays.
struct Voice {
    int id = AudioEngine::INVALID_AUDIO_ID;
    int channel = -1;
    std::string path;
    float volume = 1.0f;
    bool paused = false;
    AudioEngine::FinishCallback onFinish;

    // Shared with the mixer thread.
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};

    // Mixer thread only (set before the effect is registered).
    Uint32 passBytes = 0;
    Uint32 position = 0;
};

struct Effects {
    bool deviceHeld = false;
    int nextId = 0;
    std::map<int, std::unique_ptr<Voice>> voices;
    // Effects that ended by themselves, waiting for update to run their callbacks.
    std::vector<std::unique_ptr<Voice>> finished;
    std::vector<Voice*> channels;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
};

// Never destroyed: the mixer thread may still read a voice while the program exits.
Effects& effects()
{
    static Effects* instance = new Effects;
    return *instance;
}

bool ready()
{
    Effects& e = effects();
    if (!e.deviceHeld) {
        e.deviceHeld = AudioDevice::acquire();
        if (e.deviceHeld)
            e.channels.assign(AudioDevice::kChannels, nullptr);
    }
    return e.deviceHeld;
}

int mixVolume(float volume)
{
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Mixer thread: counts the sound's bytes pass by pass. The mixer hands over
// the channel's data in device format (signed 16-bit, where 0 is silence).
void SDLCALL trackPass(int, void* stream, int len, void* userData)
{
    Voice* voice = static_cast<Voice*>(userData);
    Uint8* bytes = static_cast<Uint8*>(stream);
    Uint32 length = static_cast<Uint32>(len);
    Uint32 done = 0;
    while (done < length) {
        if (voice->ended.load()) {
            std::memset(bytes + done, 0, length - done);
            return;
        }
        if (voice->position >= voice->passBytes) {
            if (!voice->loop.load()) {
                voice->ended.store(true);
                continue;
            }
            voice->position = 0;
        }
        Uint32 n = std::min(length - done, voice->passBytes - voice->position);
        voice->position += n;
        done += n;
    }
    if (voice->position >= voice->passBytes && !voice->loop.load())
        voice->ended.store(true);
}

Voice* findVoice(int id)
{
    Effects& e = effects();
    auto it = e.voices.find(id);
    return it == e.voices.end() ? nullptr : it->second.get();
}

Mix_Chunk* loadChunk(const std::string& path)
{
    Effects& e = effects();
    auto it = e.chunks.find(path);
    if (it != e.chunks.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        // A sound that cannot be decoded stays silent, but not without a word.
        if (!path.empty())
            log("[AudioEngine] cannot load the sound %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    e.chunks.emplace(path, chunk);
    return chunk;
}

// Halts the voice's channel; afterwards the mixer no longer touches the voice.
void silence(Voice& voice)
{
    Mix_HaltChannel(voice.channel);
    effects().channels[voice.channel] = nullptr;
}

// Moves every effect that has ended by itself to the finished list.
void retireEnded()
{
    Effects& e = effects();
    for (auto it = e.voices.begin(); it != e.voices.end();) {
        if (it->second->ended.load()) {
            silence(*it->second);
            e.finished.push_back(std::move(it->second));
            it = e.voices.erase(it);
        } else {
            ++it;
        }
    }
}

int freeChannel()
{
    const std::vector<Voice*>& channels = effects().channels;
    auto it = std::find(channels.begin(), channels.end(), nullptr);
    return it == channels.end() ? -1 : static_cast<int>(it - channels.begin());
}

} // namespace

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume)
{
    if (!ready())
        return INVALID_AUDIO_ID;
    Effects& e = effects();
    int channel = freeChannel();
    if (channel < 0) {
        retireEnded();
        channel = freeChannel();
        if (channel < 0)
            return INVALID_AUDIO_ID;
    }
    Mix_Chunk* chunk = loadChunk(filePath);
    if (!chunk)
        return INVALID_AUDIO_ID;

    auto voice = std::make_unique<Voice>();
    voice->id = e.nextId;
    voice->channel = channel;
    voice->path = filePath;
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    voice->loop.store(loop);
    voice->passBytes = chunk->alen;

    Mix_Volume(channel, mixVolume(voice->volume));
    if (Mix_RegisterEffect(channel, trackPass, nullptr, voice.get()) == 0)
        return INVALID_AUDIO_ID;
    if (Mix_PlayChannel(channel, chunk, -1) < 0) {
        Mix_UnregisterAllEffects(channel);
        return INVALID_AUDIO_ID;
    }
    e.channels[channel] = voice.get();
    e.nextId = e.nextId == std::numeric_limits<int>::max() ? 0 : e.nextId + 1;
    int id = voice->id;
    e.voices.emplace(id, std::move(voice));
    return id;
}

void AudioEngine::stop(int id)
{
    Effects& e = effects();
    auto it = e.voices.find(id);
    if (it != e.voices.end()) {
        silence(*it->second);
        e.voices.erase(it);
        return;
    }
    auto done = std::find_if(e.finished.begin(), e.finished.end(),
                             [id](const std::unique_ptr<Voice>& v) { return v->id == id; });
    if (done != e.finished.end())
        e.finished.erase(done);
}

void AudioEngine::stopAll()
{
    Effects& e = effects();
    for (auto& entry : e.voices)
        silence(*entry.second);
    e.voices.clear();
    e.finished.clear();
}

void AudioEngine::pause(int id)
{
    Voice* voice = findVoice(id);
    if (voice && !voice->paused) {
        Mix_Pause(voice->channel);
        voice->paused = true;
    }
}

void AudioEngine::pauseAll()
{
    for (auto& entry : effects().voices)
        pause(entry.first);
}

void AudioEngine::resume(int id)
{
    Voice* voice = findVoice(id);
    if (voice && voice->paused) {
        Mix_Resume(voice->channel);
        voice->paused = false;
    }
}

void AudioEngine::resumeAll()
{
    for (auto& entry : effects().voices)
        resume(entry.first);
}

void AudioEngine::setVolume(int id, float volume)
{
    Voice* voice = findVoice(id);
    if (!voice)
        return;
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(voice->channel, mixVolume(voice->volume));
}

float AudioEngine::getVolume(int id)
{
    Voice* voice = findVoice(id);
    return voice ? voice->volume : 0.0f;
}

void AudioEngine::setLoop(int id, bool loop)
{
    if (Voice* voice = findVoice(id))
        voice->loop.store(loop);
}

bool AudioEngine::isLoop(int id)
{
    Voice* voice = findVoice(id);
    return voice && voice->loop.load();
}

AudioEngine::AudioState AudioEngine::getState(int id)
{
    Voice* voice = findVoice(id);
    if (!voice)
        return AudioState::ERROR;
    return voice->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int id, const FinishCallback& callback)
{
    Effects& e = effects();
    if (Voice* voice = findVoice(id)) {
        voice->onFinish = callback;
        return;
    }
    for (auto& voice : e.finished)
        if (voice->id == id)
            voice->onFinish = callback;
}

void AudioEngine::update()
{
    Effects& e = effects();
    if (!e.deviceHeld)
        return;
    retireEnded();
    // Callbacks may play, stop or end effects: run them from a list of our own.
    std::vector<std::unique_ptr<Voice>> finished;
    finished.swap(e.finished);
    for (auto& voice : finished)
        if (voice->onFinish)
            voice->onFinish(voice->id, voice->path);
}

bool AudioEngine::preload(const std::string& filePath)
{
    return ready() && loadChunk(filePath) != nullptr;
}

void AudioEngine::uncache(const std::string& filePath)
{
    Effects& e = effects();
    auto chunk = e.chunks.find(filePath);
    if (chunk == e.chunks.end())
        return;
    for (auto it = e.voices.begin(); it != e.voices.end();) {
        if (it->second->path == filePath) {
            silence(*it->second);
            it = e.voices.erase(it);
        } else {
            ++it;
        }
    }
    Mix_FreeChunk(chunk->second);
    e.chunks.erase(chunk);
}

void AudioEngine::uncacheAll()
{
    Effects& e = effects();
    stopAll();
    for (auto& entry : e.chunks)
        Mix_FreeChunk(entry.second);
    e.chunks.clear();
}

void AudioEngine::end()
{
    Effects& e = effects();
    if (!e.deviceHeld) {
        AudioDevice::forgetFailure();
        return;
    }
    uncacheAll();
    e.channels.clear();
    e.deviceHeld = false;
    AudioDevice::release();
}

} // namespace experimental
} // namespace engine
