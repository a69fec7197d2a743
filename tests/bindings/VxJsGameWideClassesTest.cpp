/*
 * Runs short scripts against the System, Input and Ads globals and compares the printed result,
 * error or log with expected text. The fixture first gives the process-wide singletons a temporary
 * folder, a window view and new instances, and afterwards takes them down again, so the order in
 * both halves matters. Tables of rows go through check, which runs their scripts as lone
 * components. Where a call changes something outside the script, such as a saved flag, playing
 * music or the pointer record, the test sets up or reads the C++ singletons around the script.
 */
#include "core/VxModelGeneralSettings.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventMouse.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/UserDefault.h"
#include "player/input/VxInputHandler.h"
#include "player/screens/VxScene.h"
#include "player/services/VxPSettingsController.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/TempFolder.h"
#include "support/TestSounds.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using engine::Director;
using engine::EventMouse;

namespace {

using Row = ScriptCallRow;
// Marks rows whose call throws; the row's second text is then the error message and not a printed
// value.
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;

} // namespace

// The game-wide classes over a window view whose visible size is the design
// size, a settings store of its own (progress loaded) and a fresh pointer
// record.
class GameWideClasses : public ScriptHostTest {
protected:
    // The singletons outlive a test, so they are destroyed here as well as in TearDown: whatever
    // ran earlier in the process cannot leave its flags or pointer state behind.
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        // The last argument 0 keeps a value that is already in the environment, so a run may still
        // choose another audio driver. The dummy driver needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_FALSE(folder_.path().empty());
        // The path changes before the stores are dropped, so the next getInstance of either one
        // starts with the temporary folder in place.
        engine::FileUtils::getInstance()->setWritablePath(folder_.path());
        engine::UserDefault::destroyInstance();
        VxPSettingsController::destroyInstance();
        // Has to be true before the getInstance below builds the controller. TearDown sets it back
        // to false once the controller is destroyed.
        progressLoaded = true;
        captureLog([] { VxPSettingsController::getInstance(); });
        const engine::Size design = VxModelGeneralSettings::shared()->designSize();
        // Made with new, so the fixture holds this reference until the release in TearDown.
        view_ = new engine::GLView();
        view_->setFrameSize(design.width, design.height);
        // Frame and design size are equal, so the view neither scales nor shifts anything. That is
        // why the System test can expect one size for both screenSize and frameSize, and an origin
        // of 0, 0.
        view_->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(view_);
        // No handler exists after this. A test that wants pointer events recorded has to call
        // getInstance before it sends them.
        VxInputHandler::destroyInstance();
    }
    void TearDown() override
    {
        engine::SimpleAudioEngine::end();
        VxInputHandler::destroyInstance();
        Director::getInstance()->end();
        // One more turn of the loop after end lets the director carry out its shutdown while the
        // view is still set. The view is then taken from the director before its release, so the
        // director is not left with a dangling pointer.
        Director::getInstance()->mainLoop();
        Director::getInstance()->setOpenGLView(nullptr);
        view_->release();
        VxPSettingsController::destroyInstance();
        progressLoaded = false;
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        ScriptHostTest::TearDown();
    }

    void check(const std::vector<Row>& rows)
    {
        checkCallRows(host(), rows, [this](const std::string& script) { return runLoneComponent(script); });
    }
    // Sends one event through the director's dispatcher, as a window would. The event lives on the
    // stack and is gone when the method returns. The cursor is the same for a press and a move, so
    // a change in the recorded position comes from the event type alone.
    void mouse(EventMouse::MouseEventType type, EventMouse::MouseButton button)
    {
        EventMouse event(type);
        event.setMouseButton(button);
        event.setCursorPosition(10, 20);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    // As a member it outlives TearDown, where the settings stores that use the folder are
    // destroyed.
    testsupport::TempFolder folder_;
    engine::GLView* view_ = nullptr;
};

TEST_F(GameWideClasses, System)
{
    // The sizes are cast to int because scripts print whole numbers without decimals. A design
    // size with a fraction would not match this text.
    const engine::Size design = VxModelGeneralSettings::shared()->designSize();
    const std::string size = "JSVec2{x: " + std::to_string(static_cast<int>(design.width)) +
                             ", y: " + std::to_string(static_cast<int>(design.height)) + "}";
    // The rows share the settings controller, so the row reading isMuteEffectsSound as false
    // stands before the one that sets it. fps is 0 because this test runs no scene. The 1 in the
    // length row is the sum of the declared argument counts of two functions.
    check({
        {"System.os()", "undefined"},
        {"System.os(1, 2)", "undefined"},
        {"System.device()", "\"Windows\""},
        {"System.requestReview()", "undefined"},
        {"System.screenSize()", size},
        {"System.frameSize()", size},
        {"System.screenOrigin()", "JSVec2{x: 0, y: 0}"},
        {"System.isMuteEffectsSound()", "false"},
        {"System.setMuteEffectsSound(1)", "undefined"},
        {"System.isMuteBackgroundSound()", "false"},
        {"System.fps()", "0"},
        {"System.save.length + System.sendHapticFeedback.length", "1"},
        {"System.save(1)", "Error: expecting zero", kEnded},
        {"System.device(1)", "Error: expecting zero arguments", kEnded},
        {"System.requestReview(1)", "Error: expecting zero", kEnded},
        {"System.screenSize(1)", "Error: expecting zero arguments", kEnded},
        {"System.frameSize(1)", "Error: expecting zero arguments", kEnded},
        {"System.screenOrigin(1)", "Error: expecting zero arguments", kEnded},
        {"System.sendHapticFeedback()", "Error: expecting one arguments- level of haptic feedback", kEnded},
        {"System.setMuteEffectsSound()", "Error: expecting 1 argument", kEnded},
        {"System.isMuteEffectsSound(1)", "Error: expecting 0 arguments", kEnded},
        {"System.setMuteBackgroundSound(1, 2)", "Error: expecting 1 argument", kEnded},
        {"System.isMuteBackgroundSound(1)", "Error: expecting 0 arguments", kEnded},
        {"System.fps(1)", "Error: expecting 0 arguments", kEnded},
        {"new System().save", "TypeError: (new System()) is undefined", kEnded},
    });
    // Checked apart from the table because the effect is a log line. The whole log is compared, so
    // the level 2.5 must not appear in it.
    EXPECT_EQ(runLoneComponent("function update() { System.sendHapticFeedback(2.5); }"), "Perform haptic feedback\n");
}

TEST_F(GameWideClasses, TheMuteFlagsAreSavedOnlyBySaveAndMutingTheBackgroundStopsTheMusic)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(runLoneComponent("function update() { System.setMuteEffectsSound(true);"
                               " log(System.isMuteEffectsSound()); }"),
              "JS Log: true \n");
    // The default is false too, so this holds whether the key is absent or stored as false. The
    // check after save can pass only if true was really stored.
    EXPECT_FALSE(store->getBoolForKey("VXP_muteEffectsSound", false));
    runLoneComponent("function update() { System.save(); }");
    EXPECT_TRUE(store->getBoolForKey("VXP_muteEffectsSound", false));

    const std::string tone = testsupport::scratchPath("system-music.wav");
    ASSERT_TRUE(testsupport::writeToneWav(tone, 1.0));
    engine::SimpleAudioEngine* music = engine::SimpleAudioEngine::getInstance();
    // Started as a loop, so the music is still playing at the later checks however long the
    // scripts in between take.
    music->playBackgroundMusic(tone, true);
    ASSERT_TRUE(music->isBackgroundMusicPlaying());
    // Unmuting restarts nothing; muting stops the music at once.
    EXPECT_EQ(runLoneComponent("function update() { System.setMuteBackgroundSound(false); }"), "");
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    EXPECT_EQ(runLoneComponent("function update() { System.setMuteBackgroundSound(true);"
                               " log(System.isMuteBackgroundSound()); }"),
              "JS Log: true \n");
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    // The script's getter and this field must agree: the flag lives in the controller and not in
    // the component that set it.
    EXPECT_TRUE(VxPSettingsController::getInstance()->muteBackgroundSound);
    std::remove(tone.c_str());
}

TEST_F(GameWideClasses, FpsIsTheRunningScenesSmoothedRate)
{
    // Declared first, so it is destroyed last among the locals. By then the director has the scene
    // as its running one.
    engine::AutoreleasePool pool;
    VxScene* scene = VxScene::create();
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    // runWithScene only puts the scene forward; this turn of the loop makes it the running scene,
    // which the next check confirms.
    Director::getInstance()->mainLoop();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), scene);
    // 120 frames of 1/60 second make two seconds, enough for the smoothed rate to settle near 60.
    // The script tests a range, as smoothing and float steps need not give exactly 60.
    for (int frame = 0; frame < 120; ++frame) {
        scene->update(1.0f / 60.0f);
    }
    EXPECT_EQ(runLoneComponent("function update() { var f = System.fps(); log(f > 59 && f < 61); }"),
              "JS Log: true \n");
}

TEST_F(GameWideClasses, Input)
{
    // The handler must exist before the press is sent, since SetUp destroyed the old one and a
    // press without a handler would go unrecorded.
    VxInputHandler::getInstance();
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_LEFT);
    // The button argument is turned into a whole number: 0.9 is cut to 0, the pressed left button,
    // and '0' is converted as well. The press does not count as a touch, and it leaves
    // mousePosition at 0, 0 although the event carried a cursor position.
    check({
        {"Input.isMouseButtonPressed(0.9)", "true"},
        {"Input.isMouseButtonPressed(1)", "false"},
        {"Input.isMouseButtonPressed('0')", "true"},
        {"Input.hasTouch()", "false"},
        {"Input.startTouchPosition()", "JSVec2{x: 0, y: 0}"},
        {"Input.currentTouchPosition()", "JSVec2{x: 0, y: 0}"},
        {"Input.mousePosition()", "JSVec2{x: 0, y: 0}"},
        {"Input.hasTouch(1)", "Error: expecting zero arguments", kEnded},
        {"Input.startTouchPosition(1)", "Error: expecting zero arguments", kEnded},
        {"Input.currentTouchPosition(1)", "Error: expecting zero arguments", kEnded},
        {"Input.isMouseButtonPressed()", "Error: expecting 1 argument - button", kEnded},
        {"Input.mousePosition(1)", "Error: expecting zero arguments", kEnded},
    });
    mouse(EventMouse::MouseEventType::MOUSE_MOVE, EventMouse::BUTTON_UNSET);
    // The expected text is built from the handler's own value, so this shows that the script sees
    // what the handler recorded, not how the cursor was mapped.
    const engine::Vec2 at = VxInputHandler::getInstance()->mousePosition();
    check({{"Input.mousePosition()", "JSVec2{x: " + std::to_string(static_cast<int>(at.x)) +
                                         ", y: " + std::to_string(static_cast<int>(at.y)) + "}"}});
}

TEST_F(GameWideClasses, Ads)
{
    // The first row returns the array right after the call, so it would print empty if the
    // completion came later. An argument that is not a function counts as no completion and raises
    // nothing; only a wrong number of arguments throws.
    check({
        // No ad network here: the completion runs at once with (false,
        // false) and the global object as `this`.
        {"(function () { var calls = []; Ads.showRewardedVideo(function (w, r) {"
         " calls.push([this === globalThis, w, r, arguments.length]); }); return calls; })()",
         "[[true, false, false, 2]]"},
        {"[Ads.showRewardedVideo(), Ads.showRewardedVideo(null), Ads.showRewardedVideo(5),"
         " Ads.showRewardedVideo('x'), Ads.showRewardedVideo({})]",
         "[undefined, undefined, undefined, undefined, undefined]"},
        {"[Ads.isRewardedVideoAvailable(), Ads.showInterstitial(), Ads.showBanner(), Ads.hideBanner(),"
         " Ads.isRemoveAdsPurchased()]",
         "[false, undefined, undefined, undefined, false]"},
        {"Ads.showRewardedVideo(function () {}, 1)",
         "Error: expecting zero or one argumens (completion handler is optional)", kEnded},
        {"Ads.isRewardedVideoAvailable(1)", "Error: expecting zero argumens", kEnded},
        {"Ads.showInterstitial(1)", "Error: expecting zero argumens", kEnded},
        {"Ads.showBanner(1)", "Error: expecting zero argumens", kEnded},
        {"Ads.hideBanner(1)", "Error: expecting zero argumens", kEnded},
        {"Ads.isRemoveAdsPurchased(1)", "Error: expecting zero argumens", kEnded},
    });
    // Set from C++ after the table, because a row in it expects false for the same flag.
    VxPSettingsController::getInstance()->setRemoveAdsPurchased(true);
    check({{"Ads.isRemoveAdsPurchased()", "true"}});
    // A completion's script error is reported with its line.
    EXPECT_EQ(runLoneComponent("function update() {\nAds.showRewardedVideo(function () {\nnope(); });\nlog('on'); }"),
              scriptErrorLine(3, "ReferenceError: nope is not defined") + "\nJS Log: on \n");
}
