/*
 * Runs VxPScreenUi together with the navigation controller, settings, services and 3D scene it
 * acts on. Button models are linked and given actions first; then either build() makes a lone
 * screen or the controller opens the model, and presses are judged by the screen shown, the stored
 * settings or the recorded messages. Screens are autoreleased, so the tests open a pool of their
 * own that keeps them alive to its end. Entering, leaving and frame steps are called by hand.
 * Several services are replaced through static setters, which the fixture puts back after a test.
 */
#include "player/screens/VxPScreenUi.h"

#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Camera.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/VxSettingsFixture.h"
#include "player/VxWindowFixture.h"
#include "player/interface/VxPObjectButton.h"
#include "player/screens/VxNavigationController.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/sound/VxSound.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using engine::Director;

namespace {

template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    if (A* found = boundAttribute<A>(*model, name)) {
        return found;
    }
    // As the model becomes the owner, the pointer is not deleted by the caller.
    return new A(name, model.get());
}

// A sound model whose file is a generated tone.
class ToneModel : public VxModelSound {
public:
    explicit ToneModel(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return testsupport::scratchPath("ui-screen-music.wav"); }
};

// Interface screens on a 1280 × 720 window of a 1136 × 640 design, with
// saved progress in a folder of their own, a navigation controller of their
// own and message boxes that answer yes and are recorded.
class VxPScreenUiTest : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    VxPScreenUiTest() : VxWindowFixture(1280.0f, 720.0f) {}

    void SetUp() override
    {
        // Set before the base fixture starts up; a driver already named in the environment is
        // kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        VxWindowFixture::SetUp();
        // Drops the controller of an earlier test, so that the next getInstance starts without its
        // screens and history.
        VxNavigationController::installInstance(nullptr);
        VxServices::setMessageBox([this](const std::string&, const std::string& message, bool question) {
            messages.push_back(message);
            questions.push_back(question);
            // 1 is the answer for yes, so a question such as the one before a reset is confirmed
            // at once.
            return 1;
        });
        progressLoaded = true;
    }
    void TearDown() override
    {
        // The message box function captures this fixture, and the proxy functions of a test
        // capture its local variables. None of them may stay installed once the test is over, and
        // the same goes for a fixed random source.
        VxNavigationController::installInstance(nullptr);
        VxServices::setMessageBox({});
        VxPScreenUi::setEntityProxyRow({});
        VxRandom::setSource({});
        VxWindowFixture::TearDown();
    }

    // The name doubles as the Key. With the default of 0 close frames a button acts during its
    // press; a test passes a number when it wants to see the closing phase.
    static std::shared_ptr<VxModelScreen> screenModel(const std::string& name, int closeFrames = 0)
    {
        auto model = addNewModel<VxModelScreen>(name);
        attributeOf<VxAttributeString>(model, "Key")->setValue(name, true);
        attributeOf<VxAttributeInt>(model, "Close Animation Frames")->setValue(closeFrames, true);
        return model;
    }
    // Returns the model so that its link can be connected before the screen is built.
    static std::shared_ptr<VxModelObjectButton> button(const std::shared_ptr<VxModelScreen>& screen,
                                                       const std::string& name, const std::string& action)
    {
        auto model = addNewModel<VxModelObjectButton>(name);
        attributeOf<VxAttributeStringList>(model, "Action")->setValue(action, true);
        screen->addChild(model, true);
        return model;
    }
    // A screen on the model, set up as the navigators set theirs up.
    static VxPScreenUi* build(const std::shared_ptr<VxModelScreen>& model)
    {
        auto* screen = new VxPScreenUi(model);
        screen->autorelease();
        EXPECT_TRUE(screen->init());
        return screen;
    }
    static std::shared_ptr<VxModelAssetCharacter> character(const char* name, float price)
    {
        auto model = addNewModel<VxModelAssetCharacter>(name);
        attributeOf<VxAttributeStringList>(model, "Purchase Method")->setValue("kInGameCurrency", true);
        attributeOf<VxAttributeFloat>(model, "Price")->setValue(price, true);
        return model;
    }
    static std::string shownName()
    {
        // Empty when no interface screen is shown, so a failed opening appears as a wrong name and
        // not as a crash.
        VxPScreenUi* shown = VxNavigationController::getInstance()->uiScreen();
        return shown != nullptr ? shown->model()->name() : std::string();
    }
    // Whether the button shows from its next update on.
    static bool shows(engine::MenuItem* item) { return dynamic_cast<VxPObjectButton&>(*item).requestedVisible(); }
    // Advances whatever is scheduled by dt seconds. A screen takes part only while it is entered.
    static void nextFrame(float dt = 0.016f) { Director::getInstance()->getScheduler()->update(dt); }

    std::vector<std::string> messages;
    std::vector<bool> questions;
};

} // namespace

TEST_F(VxPScreenUiTest, AButtonOpensItsLinkAndTwoBackPressesDuringTheCloseAnimationGoBackOnce)
{
    engine::AutoreleasePool pool;
    auto first = screenModel("First");
    auto second = screenModel("Second");
    auto third = screenModel("Third", 3);
    // Connecting a button's link to the "Load" attribute of a screen model is what makes that
    // screen the button's target.
    button(first, "Go", "")->navigationLink()->connect(second->attribute("Load"), true);
    button(third, "Back", "kBackButton");
    VxNavigationController* controller = VxNavigationController::getInstance();
    controller->open(first);

    VxPScreenUi* shown = controller->uiScreen();
    shown->onEnter();
    shown->findButtonByAction("")->activate();
    shown->onExit();
    EXPECT_EQ(shownName(), "Second");
    // The history is now First, Second, Third. Two steps back would end on First and one step on
    // Second, so the number of steps can be read from the name shown.
    controller->open(third);

    VxPScreenUi* closing = controller->uiScreen();
    // Going back takes this screen off the controller, but the test still calls onExit on it
    // afterwards, so it holds a reference of its own.
    closing->retain();
    closing->onEnter();
    engine::MenuItem* back = closing->findButtonByAction("kBackButton");
    back->activate();
    EXPECT_EQ(closing->phase(), 2);
    // Pressed again in phase 2, while the first press is still waiting for the animation; the
    // screen does not change yet.
    back->activate();
    EXPECT_EQ(shownName(), "Third");
    nextFrame(0.05f);
    // 0.05 + 0.06 = 0.11 s is past the end of the 3 close frames, so the waiting step back is
    // carried out here.
    nextFrame(0.06f);
    EXPECT_EQ(shownName(), "Second");
    // If the second press had been queued as well, this further time would lead on to First.
    nextFrame(0.2f);
    EXPECT_EQ(shownName(), "Second");
    closing->onExit();
    closing->release();
    nextFrame();
}

TEST_F(VxPScreenUiTest, BackWithNowhereToGoStartsNoCloseAnimation)
{
    engine::AutoreleasePool pool;
    // Has 3 close frames, so a close animation would be seen as phase 2 if one were started by
    // mistake.
    auto only = screenModel("Only", 3);
    button(only, "Back", "kBackButton");
    VxNavigationController* controller = VxNavigationController::getInstance();
    controller->open(only);

    VxPScreenUi* shown = controller->uiScreen();
    shown->onEnter();
    shown->findButtonByAction("kBackButton")->activate();
    EXPECT_NE(shown->phase(), 2);
    // The back key has to behave like the button: with no earlier screen it starts no closing
    // either.
    shown->keyBackClicked();
    EXPECT_NE(shown->phase(), 2);
    // A closing that can't lead anywhere must not leave the player with a dead button.
    EXPECT_TRUE(shown->findButtonByAction("kBackButton")->isEnabled());
    EXPECT_EQ(shownName(), "Only");
    shown->onExit();
    nextFrame();
}

TEST_F(VxPScreenUiTest, FullscreenAndWindowedButtonsAreNeverVisibleTogetherAndSetTheFlag)
{
    engine::AutoreleasePool pool;
    auto model = screenModel("Options");
    button(model, "Full", "kFullscreen");
    button(model, "Window", "kWindowed");
    VxPScreenUi* screen = build(model);
    engine::MenuItem* full = screen->findButtonByAction("kFullscreen");
    engine::MenuItem* window = screen->findButtonByAction("kWindowed");
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // Reads the requested visibility, which changes with the press, so no update is needed between
    // pressing and checking.
    EXPECT_TRUE(shows(full));
    EXPECT_FALSE(shows(window));

    full->activate();
    EXPECT_FALSE(shows(full));
    EXPECT_TRUE(shows(window));
    EXPECT_TRUE(settings->isFullscreen());
    window->activate();
    EXPECT_TRUE(shows(full));
    EXPECT_FALSE(shows(window));
    EXPECT_FALSE(settings->isFullscreen());

    // A screen built while the saved setting says full screen offers the window.
    settings->setFullscreen(true);
    // Built on the same model as before, so the difference in the buttons can come only from the
    // saved setting.
    VxPScreenUi* again = build(model);
    EXPECT_FALSE(shows(again->findButtonByAction("kFullscreen")));
    EXPECT_TRUE(shows(again->findButtonByAction("kWindowed")));
}

TEST_F(VxPScreenUiTest, TheUnlockButtonShowsOnlyWhenALockedCharacterIsAffordable)
{
    engine::AutoreleasePool pool;
    static_cast<VxAttributeString*>(VxModelGeneralSettings::shared()->attribute("Not Enough Currency Text"))
        ->setValue("Collect more coins", true);
    auto model = screenModel("Store");
    button(model, "Unlock", "kUnlockCharacter");
    character("Free", 0.0f);
    // The helper gives every character a price in game currency. This one is the first created, so
    // it is element 0, and is switched to free to show that it is not offered for unlocking. Cheap
    // then has index 1 and Dear index 2.
    attributeOf<VxAttributeStringList>(VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>()[0],
                                       "Purchase Method")
        ->setValue("kFree", true);
    character("Cheap", 60.0f);
    character("Dear", 500.0f);
    VxScoreGroup<std::int32_t>& coins = scoresFor("").coins;
    // The total of 50 is below the cheapest price, 60, so the button stays hidden.
    coins.total = 50;
    coins.current = 20;

    VxPScreenUi* screen = build(model);
    engine::MenuItem* unlock = screen->findButtonByAction("kUnlockCharacter");
    EXPECT_FALSE(shows(unlock));
    // Pressed anyway (a script may show it): the player hears why not.
    screen->unlockRandomCharacter(unlock);
    EXPECT_EQ(messages, (std::vector<std::string>{"Collect more coins"}));
    // False marks a plain notice, to which no answer is expected.
    EXPECT_EQ(questions, (std::vector<bool>{false}));

    coins.total = 70;
    // Changing the record alone does not reach the button; the screen has to look again. 70 now
    // covers 60 but not 500, which leaves Cheap as the one candidate.
    screen->refreshUnlockButton();
    EXPECT_TRUE(shows(unlock));
    // With a single candidate the result must not depend on the random number, so a value beyond
    // the list's end is used.
    VxRandom::setSource([] { return 7; });
    unlock->activate();
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    EXPECT_TRUE(settings->isCharacterUnlocked(1));
    EXPECT_FALSE(settings->isCharacterUnlocked(2));
    EXPECT_EQ(settings->selectedCharacter(), 1);
    // 70 - 60 = 10. The current figure was 20 and ends at 10 as well, not at 20 - 60 = -40, and
    // the snapshot agrees with it.
    EXPECT_EQ(coins.total, 10);
    EXPECT_EQ(coins.current, 10);
    ASSERT_TRUE(coins.snapshot.has_value());
    EXPECT_EQ(coins.snapshot->current, 10);
    // The remaining 10 pay for nothing, so the button goes away without another call to
    // refreshUnlockButton.
    EXPECT_FALSE(shows(unlock));
    // The choice is written to the store, not just held in the settings object.
    EXPECT_EQ(store()->getIntegerForKey("VXP_selectedCharacter"), 1);
}

TEST_F(VxPScreenUiTest, TheStartScreenStartsNoMusicInInitOtherScreensDo)
{
    ASSERT_TRUE(testsupport::writeToneWav(testsupport::scratchPath("ui-screen-music.wav"), 3.0));
    auto tune = addNewModel<ToneModel>("Tune");
    {
        // The inner scope frees the screens before playback is stopped and the audio engine is
        // closed below.
        engine::AutoreleasePool pool;
        // "Menu" has to be last: once its music plays, currentMusic stays set, and the checks for
        // the silent screens would fail after it.
        for (const char* key : {"VxPScreenStart", "", "Menu"}) {
            auto model = screenModel(std::string(key) + " screen");
            // Replaces the Key that the helper took from the name.
            attributeOf<VxAttributeString>(model, "Key")->setValue(key, true);
            attributeOf<VxAttributeSound>(model, "Music")->setValue(tune, true);
            build(model);
            EXPECT_EQ(VxSound::currentMusic() != nullptr, std::string(key) == "Menu") << key;
        }
    }
    VxSound::stopSounds(0, true);
    engine::SimpleAudioEngine::end();
}

TEST_F(VxPScreenUiTest, AScreenOpenedOverA3DSceneSetsItsPauseByTheOption)
{
    engine::AutoreleasePool pool;
    VxNavigationController* controller = VxNavigationController::getInstance();
    // The scene is opened first and the screen over it, because the pause option acts on a 3D
    // scene under the interface.
    controller->open(addNewModel<VxModelScene>("World"));
    VxScreenScene3D* scene = controller->scene3D();
    ASSERT_NE(scene, nullptr);
    controller->open(screenModel("Hud"));
    struct Case {
        int option;
        bool pausedBefore;
        bool pausedAfter;
    };
    // Option 0 pauses the scene, 2 leaves it as it is, and 1 and 7 let it run. Options 0, 1 and 7
    // start from the opposite state, so an untouched flag would be noticed; 2 is tried from both.
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{7, true, false}, Case{2, true, true},
                          Case{2, false, false}}) {
        scene->setPaused(c.pausedBefore);
        // Called on whichever screen is on top, which from the second case on is the "Pause"
        // screen of the case before.
        controller->uiScreen()->runActionAfterExit(screenModel("Pause"), c.option);
        EXPECT_EQ(shownName(), "Pause");
        EXPECT_EQ(scene->isPaused(), c.pausedAfter) << c.option;
        nextFrame();
    }
    // Opening what is no screen leaves the pause alone.
    scene->setPaused(true);
    // A screen model without a Key set by the test still counts as a screen, so option 1 ends the
    // pause.
    controller->uiScreen()->runActionAfterExit(addNewModel<VxModelScreen>("Unkeyed")->sharedFromThis(), 1);
    EXPECT_FALSE(scene->isPaused());
    scene->setPaused(true);
    // Same option, but a unit actor is no screen: nothing is opened and the scene stays paused.
    controller->uiScreen()->runActionAfterExit(addNewModel<VxModelAssetUnitActor>("Not a screen"), 1);
    EXPECT_TRUE(scene->isPaused());
    nextFrame();
}

TEST_F(VxPScreenUiTest, TheResetButtonEmptiesTheProgressAndWritesTheOptionsBack)
{
    engine::AutoreleasePool pool;
    static_cast<VxAttributeString*>(VxModelGeneralSettings::shared()->attribute("Reset text"))
        ->setValue("Start again?", true);
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // Puts something into each kind of progress, so that an emptied table can be told from one
    // that had no entry to begin with.
    scoresFor("Level").points.best = 3;
    checkpointTable["World"] = VxCameraState{};
    unlockedFlagFor("Door") = 0;
    settings->muteEffectsSound = true;
    settings->save();
    store()->setIntegerForKey("ScreenPlayed-Menu", 4);
    // Flushed so that the reset works against values that have really been written.
    ASSERT_TRUE(store()->flush());
    int notified = 0;
    // The address of the counter serves as the listener's key and is used again to remove it.
    // Removal is needed because the function refers to a local variable.
    VxPSettingsController::addLockStateListener(&notified, [&] { ++notified; });

    auto model = screenModel("Settings");
    button(model, "Reset", "kResetButton");
    // The message box answers yes, so one press goes straight through the question to the reset.
    build(model)->findButtonByAction("kResetButton")->activate();
    EXPECT_EQ(messages, (std::vector<std::string>{"Start again?"}));
    EXPECT_EQ(questions, (std::vector<bool>{true}));
    EXPECT_TRUE(scoreTable.empty());
    EXPECT_TRUE(checkpointTable.empty());
    EXPECT_TRUE(unlockFlags.empty());
    EXPECT_EQ(notified, 1);
    // The play count is gone from the store, which reads as 0, while the mute option is there
    // again: options are kept across a reset and progress is not.
    EXPECT_EQ(store()->getIntegerForKey("ScreenPlayed-Menu"), 0);
    EXPECT_TRUE(store()->getBoolForKey("VXP_muteEffectsSound"));
    VxPSettingsController::removeLockStateListeners(&notified);
}

TEST_F(VxPScreenUiTest, TheExitButtonClosesTheWindow)
{
    engine::AutoreleasePool pool;
    auto model = screenModel("Main");
    button(model, "Quit", "kExitButton");
    build(model)->findButtonByAction("kExitButton")->activate();
    // The press marks the window for closing; the view still exists and can be asked.
    EXPECT_TRUE(m_view->windowShouldClose());
}

TEST_F(VxPScreenUiTest, EveryCustomButtonHandsItsNameToTheServices)
{
    engine::AutoreleasePool pool;
    auto model = screenModel("Main");
    button(model, "Rate", "kCustom");
    button(model, "Gift", "kCustom");
    VxPScreenUi* screen = build(model);
    // Both buttons have the same action, so only their names can tell the service which one was
    // pressed.
    const std::vector<engine::MenuItem*> customs = screen->findButtonsByAction("kCustom");
    ASSERT_EQ(customs.size(), 2u);
    // The services report a custom action on standard error. Capturing starts after the build, so
    // the text holds just what happens from here on.
    testing::internal::CaptureStderr();
    for (engine::MenuItem* custom : customs) {
        EXPECT_TRUE(shows(custom));
        custom->activate();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[VxServices] custom action: Rate\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[VxServices] custom action: Gift\n"), std::string::npos) << log;
}

TEST_F(VxPScreenUiTest, EntityProxiesJoinOnTheNextFrameAndLeaveWhenTheirEntityIsRemoved)
{
    engine::AutoreleasePool pool;
    addNewModel<VxModelAssetUnitActor>("Robot");
    auto model = screenModel("Hangar");
    auto logo = addNewModel<VxModelObjectImage>("Logo");
    model->addChild(logo, true);
    // Two buttons share the name "Go" but not the action, for the lookup by name further down.
    button(model, "Go", "");
    button(model, "Go", "kBackButton");
    VxPScreenUi* screen = build(model);
    // Without registered proxy functions no node can be made, so even a known name gives null.
    EXPECT_EQ(screen->addEntityProxy("Robot", nullptr), nullptr);

    std::set<engine::Node*> removed;
    std::vector<std::string> built;
    // The first function makes the node for a proxy, the second tells whether its entity has been
    // removed. Here the test decides the latter through the set.
    VxPScreenUi::setEntityProxyRow({[&](const std::shared_ptr<VxModelObjectEntityProxy>& proxy) -> engine::Node* {
                                        built.push_back(proxy->name());
                                        return engine::Node::create();
                                    },
                                    [&](engine::Node* node) { return removed.count(node) != 0; }});
    // No model has this name, so the result is null and the first function is not called; built
    // holds just "Robot" afterwards.
    EXPECT_EQ(screen->addEntityProxy("Nobody", nullptr), nullptr);
    engine::Node* robot = screen->addEntityProxy("Robot", nullptr);
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(built, (std::vector<std::string>{"Robot"}));
    // With no parent given the proxy goes under the interface node; the second one below is given
    // a holder and goes there.
    EXPECT_EQ(robot->getParent(), screen->uiNode());
    EXPECT_EQ(robot->getCameraMask(), 4);
    EXPECT_EQ(screen->findObjectsByName("Robot"), (std::vector<engine::Node*>{robot}));
    // The node can already be found by name but is not updated yet. It joins the update list in
    // the screen's next update.
    EXPECT_EQ(std::count(screen->updateList().begin(), screen->updateList().end(), robot), 0);
    engine::Node* holder = engine::Node::create();
    screen->addChild(holder);
    engine::Node* second = screen->addEntityProxy("Robot", holder);
    EXPECT_EQ(second->getParent(), holder);

    screen->update(0.0f);
    EXPECT_EQ(std::count(screen->updateList().begin(), screen->updateList().end(), robot), 1);
    // The lookup returns all objects of a name, whatever their kind: both buttons here and the
    // image in the next check.
    EXPECT_EQ(screen->findObjectsByName("Go").size(), 2u);
    EXPECT_EQ(screen->findObjectsByName("Logo").size(), 1u);

    removed.insert(robot);
    screen->update(0.0f);
    // The node was autoreleased into the pool of this test, so the pointer may still be read after
    // the screen has let go of it.
    EXPECT_EQ(robot->getParent(), nullptr);
    EXPECT_EQ(std::count(screen->updateList().begin(), screen->updateList().end(), robot), 0);
    // Removal goes by node and not by name: the second robot stays.
    EXPECT_EQ(screen->findObjectsByName("Robot"), (std::vector<engine::Node*>{second}));
}

TEST_F(VxPScreenUiTest, ScreenProxiesAreAssetEntitiesLitByTheScreensSunThatFollowItsPhase)
{
    engine::AutoreleasePool pool;
    // Has to precede build(), because the proxy in the model gets its entity while the screen is
    // being set up.
    VxEntityAssetCc::registerEntityProxies();
    auto model = screenModel("Shop");
    auto proxy = addNewModel<VxModelObjectEntityProxy>("Robot");
    auto entityModel = addNewModel<VxModelEntityAsset>("Robot entity");
    entityModel->setAsset(addNewModel<VxModelAssetUnitActor>("Robot"));
    proxy->addChild(entityModel, true);
    model->addChild(proxy, true);
    VxPScreenUi* screen = build(model);

    ASSERT_NE(screen->sun(), nullptr);
    EXPECT_EQ(screen->sun()->getParent(), screen);
    EXPECT_EQ(screen->sun()->light()->lightMask(), 2u);
    // The sun's direction is tilted 62 degrees from the z axis: -cos 62° is about -0.469.
    EXPECT_NEAR(screen->sun()->light()->worldDirection().z, -std::cos(62.0f * 3.14159265f / 180.0f), 1e-4f);

    const std::vector<engine::Node*> found = screen->findObjectsByName("Robot");
    ASSERT_EQ(found.size(), 1u);
    auto* entity = dynamic_cast<VxEntityAssetCc*>(found[0]);
    ASSERT_NE(entity, nullptr);
    // The entity belongs to an interface screen and not to a 3D scene, so there is no scene to ask
    // for.
    EXPECT_EQ(entity->scene(), nullptr);
    EXPECT_EQ(entity->getCameraMask(), 4);
    EXPECT_EQ(entity->getParent(), screen->uiNode());

    screen->setPhase(1);
    // The screen passes its phase on to the proxy as its object state, within setPhase and without
    // an update.
    EXPECT_EQ(entity->objectState(), 1);
    entity->remove();
    // remove leaves the entity in the screen's lists until the next update, which takes it out.
    screen->update(0.0f);
    EXPECT_TRUE(screen->findObjectsByName("Robot").empty());
}

TEST_F(VxPScreenUiTest, DisabledControlsDisableEveryButton)
{
    engine::AutoreleasePool pool;
    auto model = screenModel("Pause");
    button(model, "One", "");
    button(model, "Two", "kBackButton");
    VxPScreenUi* screen = build(model);
    // One switch reaches buttons whatever their action is, and switching it back makes them usable
    // again.
    screen->setControlsEnabled(false);
    EXPECT_FALSE(screen->controlsEnabled());
    EXPECT_FALSE(screen->findButtonByAction("")->isEnabled());
    EXPECT_FALSE(screen->findButtonByAction("kBackButton")->isEnabled());
    screen->setControlsEnabled(true);
    EXPECT_TRUE(screen->findButtonByAction("kBackButton")->isEnabled());
}

TEST_F(VxPScreenUiTest, AnEnteredScreenIsUpdatedEveryFrameAndResumesItsInterfaceOnRequest)
{
    engine::AutoreleasePool pool;
    auto model = screenModel("Hud");
    // Long enough that 0.25 s stays within the opening; a change of phase would set the phase time
    // back and spoil the comparison.
    attributeOf<VxAttributeInt>(model, "Open Animation Frames")->setValue(30, true);
    VxPScreenUi* screen = build(model);
    screen->onEnter();
    nextFrame(0.25f);
    EXPECT_FLOAT_EQ(screen->phaseTime(), 0.25f);
    screen->setUiVisible(false);
    // Shows the interface again and starts the phase time anew. The later step to 0.25 proves that
    // the screen is still updated after that.
    screen->resumeScreen();
    EXPECT_TRUE(screen->uiNode()->isVisible());
    EXPECT_FLOAT_EQ(screen->phaseTime(), 0.0f);
    nextFrame(0.25f);
    EXPECT_FLOAT_EQ(screen->phaseTime(), 0.25f);
    screen->onExit();
}

TEST_F(VxPScreenUiTest, TheInterfaceCameraFollowsTheWindowSize)
{
    engine::AutoreleasePool pool;
    auto* size = static_cast<VxAttributeSize*>(VxModelGeneralSettings::shared()->attribute("Design Size"));
    // The general settings are shared with other tests, so the design size is saved here and put
    // back at the end.
    const engine::Size savedDesign = size->value();
    size->value() = engine::Size(1136, 640);
    VxNavigationController* controller = VxNavigationController::getInstance();
    controller->open(screenModel("Menu"));
    engine::Camera* camera = controller->uiScreen()->uiCamera();
    engine::Node* scene = controller->uiScreen()->getParent();
    ASSERT_NE(scene, nullptr);
    // The camera follows the size during frame updates, which reach the scene only after it has
    // been entered.
    scene->onEnter();
    nextFrame();
    // 200 more than the design in both directions. The extra is split evenly, so the view runs
    // from -100 to 1136 + 100 = 1236 across and from -100 to 640 + 100 = 740 upwards.
    m_view->setDesignResolutionSize(1336, 840, engine::ResolutionPolicy::EXACT_FIT);
    nextFrame();
    // Left, right, bottom and top of the orthographic projection.
    const engine::Mat4& projection = camera->getProjectionMatrix();
    // An orthographic projection maps x to m[0] · x + m[12]. Solving for the edges, where the
    // result is -1 or 1, gives left and right; m[5] and m[13] give bottom and top the same way.
    EXPECT_NEAR(-(projection.m[12] + 1.0f) / projection.m[0], -100.0f, 1e-3f);
    EXPECT_NEAR((1.0f - projection.m[12]) / projection.m[0], 1236.0f, 1e-3f);
    EXPECT_NEAR(-(projection.m[13] + 1.0f) / projection.m[5], -100.0f, 1e-3f);
    EXPECT_NEAR((1.0f - projection.m[13]) / projection.m[5], 740.0f, 1e-3f);
    scene->onExit();
    size->value() = savedDesign;
}

TEST_F(VxPScreenUiTest, ThePauseButtonPausesA3DSceneAndOpensItsLinkElseDoesNothing)
{
    engine::AutoreleasePool pool;
    auto hud = screenModel("Hud");
    auto paused = screenModel("Paused");
    button(hud, "Pause", "kPauseButton")->navigationLink()->connect(paused->attribute("Load"), true);
    VxNavigationController* controller = VxNavigationController::getInstance();
    controller->open(hud);
    // The link is connected, yet with no 3D scene to pause the button does not follow it.
    controller->uiScreen()->findButtonByAction("kPauseButton")->activate();
    EXPECT_EQ(shownName(), "Hud");

    controller->open(addNewModel<VxModelScene>("World"));
    controller->open(hud);
    // Makes sure that the pause seen at the end comes from the press and not from opening the
    // screen over the scene.
    ASSERT_FALSE(controller->scene3D()->isPaused());
    controller->uiScreen()->findButtonByAction("kPauseButton")->activate();
    EXPECT_EQ(shownName(), "Paused");
    EXPECT_TRUE(controller->scene3D()->isPaused());
    nextFrame();
}
