#pragma once

#include <string>

typedef struct _Mix_Music Mix_Music; // SDL2_mixer's music handle

namespace engine {

// The background music: one piece at a time (WAV, OGG or MP3), streamed.
// Main thread only. With no audio device every call does nothing.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops the music, frees it and lets the device go; the next call on the
    // instance opens the device again.
    static void end();

    // Replaces whatever music plays now, paused or not. A file that cannot be
    // read leaves no music playing.
    void playBackgroundMusic(const std::string& filePath, bool loop = false);
    // releaseData also frees the loaded music (otherwise kept for a replay).
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music is sounding: not paused, not stopped, not finished.
    bool isBackgroundMusicPlaying();

    // 0 to 1 (clamped); kept across pieces of music.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume();

private:
    SimpleAudioEngine() = default;
    bool ready();
    void freeMusic();

    bool deviceHeld_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    float volume_ = 1.0f;
};

} // namespace engine
