/*
 * Exercises background music through the shared SimpleAudioEngine instance, by default on SDL's
 * dummy audio driver so that no sound hardware is needed. SetUp writes a 0.1 s and a 1.0 s tone to
 * scratch files before each test, and TearDown ends the engine and removes them. The tests see
 * playback only through isBackgroundMusicPlaying and the volume getter. Where an ending matters,
 * they let real time pass in pumpUntil, so the lengths of the tones decide what each wait can
 * prove.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include "support/PumpUntil.h"
#include "support/TestSounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using engine::SimpleAudioEngine;

namespace {

class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver that the environment already names. SDL reads the
        // variable when its audio starts, so it is set before the engine is fetched.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        shortTone = testsupport::scratchPath("music-short.wav");
        longTone = testsupport::scratchPath("music-long.wav");
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(testsupport::writeToneWav(shortTone, 0.1));
        ASSERT_TRUE(testsupport::writeToneWav(longTone, 1.0));
        music = SimpleAudioEngine::getInstance();
    }

    void TearDown() override
    {
        // The static call needs no instance pointer, so it also works when SetUp stopped before
        // setting music.
        SimpleAudioEngine::end();
        std::remove(shortTone.c_str());
        std::remove(longTone.c_str());
    }

    // The condition is always false, so the wait lasts the whole time before the state is read.
    bool stillPlayingAfter(int ms)
    {
        testsupport::pumpUntil([] {}, [] { return false; }, ms);
        return music->isBackgroundMusicPlaying();
    }

    std::string shortTone;
    std::string longTone;
    SimpleAudioEngine* music = nullptr;
};

TEST_F(SimpleAudioEngineTest, OneShotMusicEndsAndLoopingMusicGoesOn)
{
    music->playBackgroundMusic(shortTone, false);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    // The wait ends as soon as the tone does. The 3000 ms limit is only reached, and the test
    // failed, if the piece never stops.
    EXPECT_TRUE(testsupport::pumpUntil([] {}, [&] { return !music->isBackgroundMusicPlaying(); }, 3000));

    music->playBackgroundMusic(shortTone, true);
    // 400 ms is four times the length of the tone, so only a looping piece is still playing.
    EXPECT_TRUE(stillPlayingAfter(400));
}

TEST_F(SimpleAudioEngineTest, SecondMusicReplacesTheFirst)
{
    music->playBackgroundMusic(longTone, true);
    ASSERT_TRUE(music->isBackgroundMusicPlaying());
    // The looping piece would go on for ever; the short one-shot ends soon.
    music->playBackgroundMusic(shortTone, false);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    // If the looping piece were still active underneath, this wait would run into its limit.
    EXPECT_TRUE(testsupport::pumpUntil([] {}, [&] { return !music->isBackgroundMusicPlaying(); }, 3000));
}

TEST_F(SimpleAudioEngineTest, PauseResumeAndStop)
{
    music->playBackgroundMusic(shortTone, false);
    music->pauseBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    // A paused one-shot piece does not run out.
    testsupport::pumpUntil([] {}, [] { return false; }, 300);
    // The 300 ms wait was three times the tone's length, so a piece that ran on while paused would
    // have ended before this call.
    music->resumeBackgroundMusic();
    EXPECT_TRUE(music->isBackgroundMusicPlaying());

    music->stopBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    // Stopping is not pausing: a resume afterwards must not bring the piece back.
    music->resumeBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());

    // Stopped music can be started again, from its kept or its freed data.
    music->playBackgroundMusic(longTone, true);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    music->stopBackgroundMusic(true);
    music->playBackgroundMusic(longTone, true);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, PlayingWhilePausedStartsTheNewPiece)
{
    music->playBackgroundMusic(longTone, true);
    music->pauseBackgroundMusic();
    // There is no resume in between, so starting a piece must itself lift the pause.
    music->playBackgroundMusic(shortTone, true);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, Mp3AndOggMusicPlays)
{
    for (const char* name : {"music.mp3", "music.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = testsupport::scratchPath(name);
        // The compressed files are made from the short WAV at run time, so they end just as soon.
        ASSERT_TRUE(testsupport::encodeSound(shortTone, path));
        music->playBackgroundMusic(path, false);
        EXPECT_TRUE(music->isBackgroundMusicPlaying());
        EXPECT_TRUE(testsupport::pumpUntil([] {}, [&] { return !music->isBackgroundMusicPlaying(); }, 3000));
        music->stopBackgroundMusic(true);
        std::remove(path.c_str());
    }
}

TEST_F(SimpleAudioEngineTest, UnreadableMusicLeavesSilence)
{
    music->playBackgroundMusic(longTone, true);
    const std::string missing = testsupport::scratchPath("missing.ogg");
    testing::internal::CaptureStderr();
    music->playBackgroundMusic(missing, true);
    const std::string log = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the log begins with this text. The reason after the colon is left open.
    EXPECT_EQ(log.rfind("[SimpleAudioEngine] cannot load the music " + missing + ": ", 0), 0u) << log;
    // The long tone was looping before the failed call, so a failed load also ends the earlier
    // piece.
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->playBackgroundMusic(std::string(), false);
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, VolumeIsClampedAndKeptAcrossPieces)
{
    // The volume is set before a piece exists and must still hold once one plays.
    music->setBackgroundMusicVolume(0.5f);
    music->playBackgroundMusic(longTone, true);
    EXPECT_FLOAT_EQ(music->getBackgroundMusicVolume(), 0.5f);
    music->setBackgroundMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(music->getBackgroundMusicVolume(), 1.0f);
    music->setBackgroundMusicVolume(-2.0f);
    EXPECT_FLOAT_EQ(music->getBackgroundMusicVolume(), 0.0f);
}

} // namespace
