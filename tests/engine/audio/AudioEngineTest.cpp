/*
 * Checks the sound effect engine through its static interface: playing, looping, pausing, volume,
 * finish callbacks and failures. The fixture writes two short tones, and playCounted() records
 * each finish in lists that the tests compare. Tests start effects and then pump
 * AudioEngine::update() until a condition holds or time runs out. The engine's state is shared by
 * the whole program, so it is ended after every test. A separate test at the end runs the program
 * again to check that its scratch files disappear.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "support/PumpUntil.h"
#include "support/TempFolder.h"
#include "support/TestSounds.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

using engine::experimental::AudioEngine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment. Otherwise SDL's
        // dummy driver is used, which needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        shortTone = testsupport::scratchPath("short.wav");
        longTone = testsupport::scratchPath("long.wav");
        // The short tone ends within a few updates, while the long one leaves time to act on it as
        // it plays. A failed write here skips the test body.
        ASSERT_TRUE(testsupport::writeToneWav(shortTone, 0.05));
        ASSERT_TRUE(testsupport::writeToneWav(longTone, 0.3));
    }

    void TearDown() override
    {
        // The engine goes first: it may still be playing the files, and the callbacks set by
        // playCounted() hold a pointer to this fixture.
        AudioEngine::end();
        std::remove(shortTone.c_str());
        std::remove(longTone.c_str());
    }

    static void frame() { AudioEngine::update(); }

    // Plays the file and counts its finish callbacks, noting the thread they ran on.
    int playCounted(const std::string& path, bool loop)
    {
        int id = AudioEngine::play2d(path, loop);
        if (id != AudioEngine::INVALID_AUDIO_ID) {
            // Set only for a valid id, so a sound that failed to start never adds to the lists.
            AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& finishedPath) {
                finishes.push_back(finishedId);
                finishedPaths.push_back(finishedPath);
                callbackThread = std::this_thread::get_id();
            });
        }
        return id;
    }

    std::string shortTone;
    std::string longTone;
    // Ids in the order their callbacks ran, with the matching paths in finishedPaths. A repeated
    // callback would show up as a repeated id.
    std::vector<int> finishes;
    std::vector<std::string> finishedPaths;
    std::thread::id callbackThread;
};

TEST_F(AudioEngineTest, EffectThatEndsByItselfCallsBackOnceOnTheMainThread)
{
    int id = playCounted(shortTone, false);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);

    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return !finishes.empty(); }, 3000));
    // The condition never holds, so this pumps for the full 200 ms, four times the tone's length,
    // to give a wrong second callback time to arrive.
    testsupport::pumpUntil(
        frame, [] { return false; }, 200);

    ASSERT_EQ(finishes, std::vector<int>{id});
    EXPECT_EQ(finishedPaths.front(), shortTone);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // An effect that has ended is forgotten, and its id then gives ERROR just like an id that
    // never existed.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, Mp3AndOggEffectsPlayToTheirEnd)
{
    for (const char* name : {"effect.mp3", "effect.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = testsupport::scratchPath(name);
        ASSERT_TRUE(testsupport::encodeSound(shortTone, path));
        // Both formats share the fixture's list, so the finish of the previous one must go or the
        // wait below would end at once.
        finishes.clear();
        const int id = playCounted(path, false);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
        ASSERT_TRUE(testsupport::pumpUntil(
            frame, [&] { return !finishes.empty(); }, 3000));
        EXPECT_EQ(finishes, std::vector<int>{id});
        std::remove(path.c_str());
    }
}

TEST_F(AudioEngineTest, ASoundThatCannotBeDecodedIsLogged)
{
    const std::string corrupt = testsupport::scratchPath("corrupt.mp3");
    {
        FILE* f = std::fopen(corrupt.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("ID3\x03\x00 no frames follow", f);
        std::fclose(f);
    }
    // Capturing begins just before the call and ends just after it, so the log holds only what
    // this one play wrote.
    testing::internal::CaptureStderr();
    EXPECT_EQ(AudioEngine::play2d(corrupt), AudioEngine::INVALID_AUDIO_ID);
    const std::string log = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The reason after the colon is left open.
    EXPECT_EQ(log.rfind("[AudioEngine] cannot load the sound " + corrupt + ": ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    std::remove(corrupt.c_str());
}

TEST_F(AudioEngineTest, StoppedEffectsNeverCallBack)
{
    // One effect is a one-shot and the other loops, so stop() and stopAll() are tried on different
    // kinds. Stopping the first must leave the second playing.
    int stopped = playCounted(longTone, false);
    int stoppedByAll = playCounted(longTone, true);
    ASSERT_NE(stopped, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(stoppedByAll, AudioEngine::INVALID_AUDIO_ID);

    AudioEngine::stop(stopped);
    EXPECT_EQ(AudioEngine::getState(stopped), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(stoppedByAll), AudioEngine::AudioState::PLAYING);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(stoppedByAll), AudioEngine::AudioState::ERROR);

    // Twice the length of the 0.3 s tone: the one-shot effect would have ended and called back by
    // now had it not been stopped.
    testsupport::pumpUntil(
        frame, [] { return false; }, 600);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(AudioEngineTest, TurningLoopOffEndsTheEffectAfterThePass)
{
    int id = playCounted(shortTone, true);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(AudioEngine::isLoop(id));

    // Several passes of 50 ms go by without an end.
    testsupport::pumpUntil(
        frame, [] { return false; }, 400);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);

    // The effect is not cut off here. It plays its current pass to the end and then finishes like
    // a one-shot, with one callback.
    AudioEngine::setLoop(id, false);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return !finishes.empty(); }, 2000));
    EXPECT_EQ(finishes, std::vector<int>{id});
}

TEST_F(AudioEngineTest, TurningLoopOnKeepsAOneShotEffectGoing)
{
    int id = playCounted(shortTone, false);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::setLoop(id, true);
    // Six times the tone's length, so without the loop the effect would have ended long before.
    testsupport::pumpUntil(
        frame, [] { return false; }, 300);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
}

TEST_F(AudioEngineTest, PauseAllHoldsEffectsUntilResumeAll)
{
    // Long enough that a loaded machine cannot finish them before the pause.
    const std::string tone = testsupport::scratchPath("pause.wav");
    ASSERT_TRUE(testsupport::writeToneWav(tone, 1.0));
    int first = playCounted(tone, false);
    int second = playCounted(tone, false);
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(second, AudioEngine::INVALID_AUDIO_ID);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::PAUSED);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::PAUSED);
    testsupport::pumpUntil(
        frame, [] { return false; }, 400);
    EXPECT_TRUE(finishes.empty());

    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::PLAYING);
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return finishes.size() == 2; }, 10000));
    // Compared as sets, because two tones of equal length may finish in either order.
    EXPECT_EQ(std::set<int>(finishes.begin(), finishes.end()), (std::set<int>{first, second}));
    std::remove(tone.c_str());
}

TEST_F(AudioEngineTest, PauseAndResumeOneEffect)
{
    int paused = playCounted(longTone, false);
    int other = playCounted(shortTone, false);
    AudioEngine::pause(paused);
    EXPECT_EQ(AudioEngine::getState(paused), AudioEngine::AudioState::PAUSED);
    // The short effect reaches its end while the long one is held, which shows that pause()
    // touches only the id it is given.
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return !finishes.empty(); }, 3000));
    EXPECT_EQ(finishes, std::vector<int>{other});

    AudioEngine::resume(paused);
    EXPECT_EQ(AudioEngine::getState(paused), AudioEngine::AudioState::PLAYING);
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return finishes.size() == 2; }, 3000));
    // The paused effect finishes second, after its resume, although it was started first.
    EXPECT_EQ(finishes.back(), paused);
}

TEST_F(AudioEngineTest, UnreadableFilesGiveInvalidIds)
{
    const std::string garbage = testsupport::scratchPath("garbage.wav");
    {
        FILE* f = std::fopen(garbage.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a sound at all", f);
        std::fclose(f);
    }
    const std::string empty = testsupport::scratchPath("empty.wav");
    // A tone of 0 s is a file that can be written but has nothing to play, unlike the garbage
    // file, whose content is no sound.
    ASSERT_TRUE(testsupport::writeToneWav(empty, 0.0));

    for (const std::string& path : {testsupport::scratchPath("missing.wav"), garbage, empty, std::string()})
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID) << path;
    std::remove(garbage.c_str());
    std::remove(empty.c_str());

    // Calls on an id that does not exist do nothing.
    AudioEngine::stop(AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::pause(12345);
    AudioEngine::resume(12345);
    AudioEngine::setVolume(12345, 0.5f);
    AudioEngine::setLoop(12345, true);
    AudioEngine::setFinishCallback(12345, [](int, const std::string&) {});
    // Queries on an unknown id have fixed answers too: no loop, and the state ERROR.
    EXPECT_FALSE(AudioEngine::isLoop(12345));
    EXPECT_EQ(AudioEngine::getState(12345), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, ManyEffectsOverlap)
{
    std::set<int> ids;
    // Looping keeps every effect alive while the later ones start, so all 40 play at the same
    // time.
    for (int i = 0; i < 40; ++i) {
        int id = AudioEngine::play2d(longTone, true, 0.1f);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID) << "effect " << i;
        ids.insert(id);
    }
    // A set drops duplicates, so a size of 40 means that no id was given out twice.
    EXPECT_EQ(ids.size(), 40u);
}

TEST_F(AudioEngineTest, VolumeIsClampedToZeroToOne)
{
    // The looping effect keeps its id valid throughout. A volume within the range is kept as it
    // is, while 3 becomes 1 and -1 becomes 0.
    int id = AudioEngine::play2d(longTone, true, 0.25f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.25f);
    AudioEngine::setVolume(id, 3.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    AudioEngine::setVolume(id, -1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
}

TEST_F(AudioEngineTest, FinishCallbackMayPlayTheNextEffect)
{
    int second = AudioEngine::INVALID_AUDIO_ID;
    int first = AudioEngine::play2d(shortTone);
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    // The new effect starts from inside the engine's own callback, so the engine must allow a play
    // while it is reporting a finish. This callback does not record the first id, so the list ends
    // up with the second alone.
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) { second = playCounted(shortTone, false); });
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return !finishes.empty(); }, 3000));
    EXPECT_NE(second, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(finishes, std::vector<int>{second});
}

TEST_F(AudioEngineTest, WithoutADeviceEverythingFailsQuietly)
{
    // Both engines are shut down so that the next play has to open a device again and meets the
    // driver name set below.
    AudioEngine::end();
    engine::SimpleAudioEngine::end();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the text that getenv returned. After that,
    // `previous` only tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    EXPECT_EQ(AudioEngine::play2d(shortTone), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(AudioEngine::preload(shortTone));
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    AudioEngine::update();
    engine::SimpleAudioEngine* music = engine::SimpleAudioEngine::getInstance();
    // The music player must cope with the missing device as well: starting does not fail loudly,
    // it just never reports music as playing.
    music->playBackgroundMusic(longTone, true);
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->pauseBackgroundMusic();
    music->resumeBackgroundMusic();
    music->stopBackgroundMusic(true);

    // Once a device is there again, a fresh start finds it.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Ending both engines again discards the state left by the failed start, so the play below
    // tries the restored driver.
    AudioEngine::end();
    engine::SimpleAudioEngine::end();
    EXPECT_NE(AudioEngine::play2d(shortTone), AudioEngine::INVALID_AUDIO_ID);
}

// The tones written for tests are the test program's own: it leaves none
// behind. The program runs this test once more, as the one that writes a
// tone and says where.
TEST(TestSoundsScratch, WhatATestProgramWroteGoesWhenItEnds)
{
    // The variable is set only in the second run. That run writes a tone, stores its path in the
    // given file and returns here, so it does not start a third.
    if (const char* told = std::getenv("VX_SCRATCH_TOLD")) {
        const std::string tone = testsupport::scratchPath("left.wav");
        ASSERT_TRUE(testsupport::writeToneWav(tone, 0.01));
        ASSERT_TRUE(testsupport::writeFile(told, tone));
        return;
    }
    const testsupport::TempFolder folder;
    const std::string told = folder.path() + "told.txt";
    // On Linux this link names the running executable, so the same program is started whatever the
    // current folder is.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter limits the second run to this test, and both paths are quoted because the command
    // goes through the shell.
    const std::string command = "VX_SCRATCH_TOLD=" + testsupport::quoted(told) + " " + testsupport::quoted(program) +
                                " --gtest_filter=TestSoundsScratch.WhatATestProgramWroteGoesWhenItEnds >/dev/null";
    // A status of 0 means that the second run passed its own checks and has ended, so its cleanup
    // is over before the files are looked for.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::filesystem::path tone = testsupport::readFile(told);
    // An empty path would make the checks below pass without testing anything, since nothing
    // exists under it.
    ASSERT_FALSE(tone.empty());
    EXPECT_FALSE(std::filesystem::exists(tone)) << tone;
    // The folder that held the tone must be gone too, not just the file.
    EXPECT_FALSE(std::filesystem::exists(tone.parent_path())) << tone.parent_path();
}

} // namespace
