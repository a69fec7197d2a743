/*
 * Plays generated tones through VxSound and checks its states, its release rules and its groups.
 * Music goes through SimpleAudioEngine and effects through AudioEngine, whose update has to run
 * before the end of an effect is noticed. Instances stay in the shared list VxSound::sounds()
 * until they are deleted, stopped or not. The state is 0 when stopped, 1 when playing and 2 when
 * paused. A self-releasing sound deletes itself once it is over, so tests follow it through a
 * release counter and the list.
 */
#include "player/sound/VxSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "models/resources/VxModelSound.h"
#include "player/services/VxPSettingsController.h"
#include "support/PumpUntil.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using engine::SimpleAudioEngine;
using engine::experimental::AudioEngine;

namespace {

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return tonePath; }
    // Read by filePath() on each call, so the path can be set after makeModel has built the model.
    std::string tonePath;
};

class VxSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment; otherwise the
        // dummy driver lets the tests run without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        shortPath = testsupport::scratchPath("sound-short.wav");
        longPath = testsupport::scratchPath("sound-long.wav");
        ASSERT_TRUE(testsupport::writeToneWav(shortPath, 0.05));
        ASSERT_TRUE(testsupport::writeToneWav(longPath, 3.0));
        shortTone = tone(shortPath);
        longTone = tone(longPath);
        // The mute flags are fields of this singleton. Dropping it before and after each test
        // makes the next getInstance build a new one.
        VxPSettingsController::destroyInstance();
    }

    void TearDown() override
    {
        // Sounds are stopped while the engines still exist, since stopping a playing sound calls
        // into them. The tone files go last, when nothing plays from them any more.
        VxSound::stopSounds(0, true);
        VxPSettingsController::destroyInstance();
        AudioEngine::end();
        SimpleAudioEngine::end();
        std::remove(shortPath.c_str());
        std::remove(longPath.c_str());
    }

    static std::shared_ptr<ToneSound> tone(const std::string& path)
    {
        auto model = makeModel<ToneSound>();
        model->tonePath = path;
        return model;
    }

    // Compares addresses and reads nothing through the pointer, so it can be asked about a sound
    // that has already been deleted.
    static bool listed(const VxSound* sound)
    {
        const auto& all = VxSound::sounds();
        return std::find(all.begin(), all.end(), sound) != all.end();
    }

    // One frame of the player as far as effects are concerned; without it a finished tone would
    // stay in state 1.
    static void frame() { AudioEngine::update(); }

    // A self-releasing instance whose release is counted.
    VxSound* selfReleasing(const std::shared_ptr<VxModelSound>& model, int group, int* releases)
    {
        // The sound owns itself from here on: the caller must not delete it, nor use the pointer
        // once the counter has gone up. The counter has to outlive the sound, because the callback
        // keeps its address.
        auto* sound = new VxSound(model, group);
        sound->setReleaseWhenDone(true);
        sound->setReleaseCallback([releases] { ++*releases; });
        return sound;
    }

    std::string shortPath;
    std::string longPath;
    std::shared_ptr<ToneSound> shortTone;
    std::shared_ptr<ToneSound> longTone;
};

TEST_F(VxSoundTest, MutedKindsMakeNoEngineCall)
{
    VxPSettingsController::getInstance()->muteEffectsSound = true;
    VxSound effect(longTone, 0);
    // play takes the loop flag first and the music flag second. A muted effect stays in state 0,
    // and its audio id stays at -1, the value for no running effect.
    effect.play(false, false);
    EXPECT_EQ(effect.state(), 0);
    EXPECT_EQ(effect.audioId(), -1);

    VxPSettingsController::getInstance()->muteBackgroundSound = true;
    VxSound music(longTone, 0);
    music.play(true, true);
    EXPECT_EQ(music.state(), 0);
    EXPECT_EQ(VxSound::currentMusic(), nullptr);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());

    // Effects unmuted: the same instance plays.
    VxPSettingsController::getInstance()->muteEffectsSound = false;
    // The mute flag is looked up at each play and not kept from construction. Music is still muted
    // here, so the two flags act independently.
    effect.play(false, false);
    EXPECT_EQ(effect.state(), 1);
    EXPECT_NE(effect.audioId(), -1);
}

TEST_F(VxSoundTest, RefusedSelfReleasingSoundIsReleasedAtOnce)
{
    VxPSettingsController::getInstance()->muteEffectsSound = true;
    int releases = 0;
    VxSound* sound = selfReleasing(shortTone, 0, &releases);
    // The release happens inside play, so the sound is already gone when the call returns.
    sound->play(false, false);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(listed(sound));
    EXPECT_TRUE(VxSound::sounds().empty());
}

TEST_F(VxSoundTest, EffectThatCannotStartIsOverAtOnce)
{
    int releases = 0;
    VxSound* sound = selfReleasing(tone(testsupport::scratchPath("missing.wav")), 0, &releases);
    sound->play(false, false);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(VxSound::sounds().empty());

    // The same failure without self-release: the instance stays usable and is back in its stopped
    // state.
    VxSound owned(tone(testsupport::scratchPath("missing.wav")), 0);
    owned.play(false, false);
    EXPECT_EQ(owned.state(), 0);
    EXPECT_EQ(owned.audioId(), -1);
}

TEST_F(VxSoundTest, ReplayingStopsTheFirstEffectAndOnlyTheSecondFinishCounts)
{
    int releases = 0;
    VxSound* sound = selfReleasing(shortTone, 0, &releases);
    sound->play(false, false);
    const int first = sound->audioId();
    ASSERT_NE(first, -1);
    sound->play(false, false);
    const int second = sound->audioId();
    EXPECT_NE(second, first);
    // The first effect's id no longer stands for a playing effect, which the engine reports as
    // ERROR.
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::ERROR);
    // Replaying stops the first effect without treating the sound as over; a release here would
    // delete it in the middle of its own play.
    EXPECT_EQ(releases, 0);

    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return releases > 0; }, 3000));
    // The condition never holds, so this pumps for the full 150 ms, time enough for a late finish
    // of the first 0.05 s tone to show up as a second release.
    testsupport::pumpUntil(
        frame, [] { return false; }, 150);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(VxSound::sounds().empty());
}

TEST_F(VxSoundTest, FinishedEffectStopsAndStaysWhenNotSelfReleasing)
{
    VxSound sound(shortTone, 1);
    sound.play(false, false);
    ASSERT_EQ(sound.state(), 1);
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return sound.state() == 0; }, 3000));
    // The natural end clears the audio id just as a stop does, but the instance stays in the list
    // because its owner still holds it.
    EXPECT_EQ(sound.audioId(), -1);
    EXPECT_TRUE(listed(&sound));
}

TEST_F(VxSoundTest, SecondMusicStopsTheFirstAndDeletesItWhenSelfReleasing)
{
    int releases = 0;
    VxSound* first = selfReleasing(longTone, 0, &releases);
    first->play(true, true);
    ASSERT_EQ(VxSound::currentMusic(), first);
    EXPECT_TRUE(first->isLoop());

    VxSound second(longTone, 0);
    // Only one music plays at a time: starting the second stops the first, which is self-releasing
    // and therefore deleted within this call.
    second.play(false, true);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(listed(first));
    EXPECT_EQ(VxSound::currentMusic(), &second);
    EXPECT_FALSE(second.isLoop());
    EXPECT_TRUE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());

    second.stop();
    EXPECT_EQ(VxSound::currentMusic(), nullptr);
    // A sound that is not playing reports volume 0.
    EXPECT_EQ(second.volume(), 0.0f);
}

TEST_F(VxSoundTest, StoppingOneGroupLeavesTheOthersAndKeepsOwnedSounds)
{
    // Lives on the stack, so its group must not be stopped with destroy set while it is in scope;
    // the heap sound in group 1 below is deleted that way.
    VxSound interfaceSound(longTone, 0);
    interfaceSound.play(true, false);
    auto* worldSound = new VxSound(longTone, 1);
    worldSound->play(true, false);
    int worldReleases = 0;
    worldSound->setReleaseCallback([&worldReleases] { ++worldReleases; });
    int releases = 0;
    VxSound* worldClick = selfReleasing(longTone, 1, &releases);
    worldClick->play(false, false);

    VxSound::pauseSounds(1);
    EXPECT_EQ(worldSound->state(), 2);
    EXPECT_EQ(interfaceSound.state(), 1);
    VxSound::resumeSounds(1);
    EXPECT_EQ(worldSound->state(), 1);

    // Without destroy the whole group is stopped and the owned sound stays listed. The
    // self-releasing click goes all the same, since stopping ends it.
    VxSound::stopSounds(1, false);
    EXPECT_EQ(interfaceSound.state(), 1);
    EXPECT_EQ(worldSound->state(), 0);
    EXPECT_TRUE(listed(worldSound));
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(listed(worldClick));

    // With destroy the owned ones go as well.
    VxSound::stopSounds(1, true);
    EXPECT_EQ(worldReleases, 1);
    EXPECT_FALSE(listed(worldSound));
    EXPECT_TRUE(listed(&interfaceSound));
    EXPECT_EQ(interfaceSound.state(), 1);
}

TEST_F(VxSoundTest, WrongStatesDoNothingAndLoopingEffectsCanBeToldToEnd)
{
    VxSound sound(shortTone, 0);
    sound.pause();
    sound.resume();
    sound.stop();
    EXPECT_EQ(sound.state(), 0);
    EXPECT_EQ(sound.volume(), 0.0f);

    sound.play(true, false);
    ASSERT_EQ(sound.state(), 1);
    EXPECT_TRUE(sound.isLoop());
    sound.setVolume(0.5f);
    EXPECT_FLOAT_EQ(sound.volume(), 0.5f);
    sound.resume();
    EXPECT_EQ(sound.state(), 1);
    // A looping effect reaches no end by itself. With looping off, the 0.05 s tone runs out and
    // the pumped frames bring the state to 0.
    sound.stopLooping();
    EXPECT_FALSE(sound.isLoop());
    ASSERT_TRUE(testsupport::pumpUntil(
        frame, [&] { return sound.state() == 0; }, 3000));
}

} // namespace
