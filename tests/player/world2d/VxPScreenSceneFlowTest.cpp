/*
 * Drives a played world from the outside through deaths, restarts, pauses, screen changes, button
 * presses and the back key, and checks what the scene, the navigator, the scores and the
 * checkpoint say afterwards. The fixture builds the models and links, and play() turns them into a
 * running scene, so whatever the scene is built from must be added before it. Tests then step time
 * through the scene's update(), the director's main loop or its scheduler, depending on which of
 * them runs the part in question. The navigator, settings and scores are shared and outlive a
 * scene, which is why tests set exact starting values and some clean up at their end.
 */
#include "player/world2d/VxPScreenScene.h"

#include "VxScreenFlowFixture.h"
#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/menu/MenuItem.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentScore.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "player/VxPAppDelegate.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectButtonPowerup.h"
#include "player/interface/VxPObjectButtonPurchase.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPObjectAssetPowerup.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Vec2;

namespace {

// Counts matches that do not overlap: the search goes on behind the match just found, so "aa"
// occurs once in "aaa". The part must not be empty, since an empty match has no length to step
// over and the loop would not end.
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A sound model whose file is a generated tone.
class ToneModel : public VxModelSound {
public:
    explicit ToneModel(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return testsupport::scratchPath("world-flow-music.wav"); }
};

// The world "Field" played as the game flow plays it: its node's "UI" leads
// to the "Hud" screen, whose "Pause" and "Shop" links lead to screens of
// those names; "Pause" leads on ("Options") to an options screen. The
// director runs the world's scene, so the world is the running screen.
class VxPScreenSceneFlowTest : public playertest::VxScreenFlowFixture {
protected:
    void SetUp() override
    {
        VxScreenFlowFixture::SetUp();
        // The navigator is a shared instance, so the world and screens a previous test left in it
        // are dropped before new models take the same names.
        navigator()->reset();

        world = addNewModel<VxModelScreenScene>("Field");
        set<VxAttributeString>(world, "Key", "Field");
        worldNode = addNewModel<VxNodeScene>("Field");
        worldNode->addChild(world, true);
        hud = screenNode("Hud");
        hudScreen = hud->screen();
        auto pause = screenNode("Pause");
        auto options = screenNode("Options");
        auto shop = screenNode("Shop");
        // Joins the world's "UI" to the load end of "Hud": this makes "Hud" the screen over a
        // freshly started world and the one a restart comes back to. The link() calls below give
        // the names that a pause and pushScreen() look up from the screen being shown.
        worldNode->attribute("UI")->connect(hud->attribute("Load"), true);
        link(hud, "Pause", pause);
        link(hud, "Shop", shop);
        link(pause, "Options", options);

        section = addNewModel<VxModelLevelSection>("Start");
        set<VxAttributeFloat>(section, "Width", 2000.0f);
        // Laid once: a restore does not lay it again.
        set<VxAttributeBool>(section, "Init Section", true);
        world->addChild(section, true);
    }
    static VxScreenNavigator* navigator() { return VxScreenNavigator::getInstance(); }

    // The action name decides what a press does. Tests find the button again through
    // findButtonByAction() with the same string, and the back key pauses the world when the shown
    // screen holds a "kPauseButton". Call this before play(), so that the screen's layer is built
    // with the button.
    void addButton(const std::shared_ptr<VxModelScreen>& screen, const std::string& name, const char* action)
    {
        auto model = addNewModel<VxModelObjectButton>(name);
        set<VxAttributeStringList>(model, "Action", action);
        screen->addChild(model, true);
    }

    // A player character in the start section; its asset, which has no
    // defeated animation (a dying character leaves the input controller).
    std::shared_ptr<VxModelAssetCharacter> hero()
    {
        auto box = makeModel<VxModelPolygon>();
        box->setBox(engine::Size(20, 20), Vec2(), true);
        auto asset = addNewModel<VxModelAssetCharacter>("Runner");
        set<VxAttributeShape>(asset, "Collision Shape", box);
        auto placed = addNewModel<VxModelObjectAssetCharacter>("Hero");
        placed->setAsset(asset);
        // Away from x = 300, where the death test saves its checkpoint, so that a character found
        // at 300 must have come from the checkpoint and not from its placing.
        placed->setPosition(Vec2(100, 100));
        section->addChild(placed, true);
        return asset;
    }
    // The same, its asset counting the lives.
    std::shared_ptr<VxModelComponentHealth> heroWithLives(float lives)
    {
        auto health = addNewModel<VxModelComponentHealth>("Health");
        set<VxAttributeFloat>(health, "Lives", lives);
        hero()->addChild(health, true);
        return health;
    }

    // Runs the navigator's scene of the world.
    VxPScreenScene* play()
    {
        engine::AutoreleasePool pool;
        navigator()->enterWorld("Field");
        engine::Scene* scene = navigator()->runningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        director->mainLoop();
        return navigator()->screenScene();
    }

    // Kills the first character and plays frames until the world has
    // restarted with a character again or the game is over.
    static void die(VxPScreenScene* screen)
    {
        engine::AutoreleasePool pool;
        // Bound by reference because a restart replaces the characters: the loop below must see
        // the new front one and not a copy of the list from before the death.
        const std::vector<VxPObjectAsset*>& characters = screen->inputController()->characters();
        ASSERT_FALSE(characters.empty());
        characters.front()->setState(VxPObject::kStateDying);
        // Gives the death up to 20 frames of 0.25 s, 5 s in all. It ends early on a front
        // character that is not dying, the sign of a restart. An empty list keeps the loop going,
        // because a dying character can leave the input controller before its successor is there.
        for (int frame = 0; frame < 20 && !screen->isGameOver(); ++frame) {
            screen->update(0.25f);
            if (!characters.empty() && characters.front()->state() != VxPObject::kStateDying) {
                return;
            }
        }
    }

    std::shared_ptr<VxModelScreenScene> world;
    std::shared_ptr<VxNodeScene> worldNode;
    std::shared_ptr<VxNodeUI> hud;
    std::shared_ptr<VxModelScreen> hudScreen;
    std::shared_ptr<VxModelLevelSection> section;
};

} // namespace

TEST_F(VxPScreenSceneFlowTest, DeathsWithLivesLeftRestartFromTheCheckpointAndTheLastEndsTheGame)
{
    const std::shared_ptr<VxModelComponentHealth> health = heroWithLives(3.0f);
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->inputController()->characters().size(), 1u);
    EXPECT_EQ(health->livesLeft, 3);
    screen->saveCheckpoint(Vec2(300, 100), static_cast<std::int32_t>(section->id()));

    testing::internal::CaptureStderr();
    for (int death = 1; death <= 2; ++death) {
        // Switched off on purpose: the check at the end of the round can then hold only if the
        // restart turned the controls on again or put up a new layer.
        screen->getUiScreen()->setControlsEnabled(false);
        die(screen);
        EXPECT_FALSE(screen->isGameOver()) << death;
        EXPECT_EQ(health->livesLeft, 3 - death);
        // Back at the checkpoint, the interface screen the world's "UI".
        const std::vector<VxPObjectAsset*>& characters = screen->inputController()->characters();
        ASSERT_EQ(characters.size(), 1u) << death;
        // Gravity has pulled it for the frames since.
        EXPECT_FLOAT_EQ(characters.front()->getPositionX(), 300.0f) << death;
        EXPECT_NEAR(characters.front()->getPositionY(), 100.0f, 2.0f) << death;
        EXPECT_EQ(navigator()->currentScreenName(), "Hud");
        ASSERT_NE(screen->getUiScreen(), nullptr);
        EXPECT_TRUE(screen->getUiScreen()->controlsEnabled());
    }
    die(screen);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(health->livesLeft, 0);
    EXPECT_FALSE(screen->getUiScreen()->controlsEnabled());
    // The game stays over; the counter stays 0.
    for (int frame = 0; frame < 5; ++frame) {
        screen->update(0.25f);
    }
    // Game over a second time must change nothing: no further life is taken from 0, and the log
    // still holds the message once.
    screen->setGameOver(true);
    EXPECT_EQ(health->livesLeft, 0);
    EXPECT_EQ(countOf(testing::internal::GetCapturedStderr(), "[VxPScreenScene] game over"), 1u);

    // A restart refills the lives and plays again.
    screen->restart(4);
    EXPECT_FALSE(screen->isGameOver());
    // Mode 4 fills up the lives here because none were left. With 1 life left the same mode keeps
    // it at 1, as the test of taking back a play shows.
    EXPECT_EQ(health->livesLeft, 3);
}

TEST_F(VxPScreenSceneFlowTest, AGameOverObserverOnTheHeadUpDisplayOpensItsScreenAtTheLastDeathOnly)
{
    heroWithLives(2.0f);
    auto over = addNewModel<VxModelScreen>("Over");
    set<VxAttributeString>(over, "Key", "Over");
    auto observer = addNewModel<VxModelObjectEventObserver>("Over");
    set<VxAttributeStringList>(observer, "Event Type", "kGameOver");
    observer->port()->connect(over->attribute("Load"), true);
    hudScreen->addChild(observer, true);
    // Drops a controller left from before, so that getInstance() gives one whose uiScreen() starts
    // out null; the check after the first death rests on that.
    VxNavigationController::installInstance(nullptr);
    VxNavigationController* navigation = VxNavigationController::getInstance();
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);

    testing::internal::CaptureStderr();
    die(screen);
    ASSERT_FALSE(screen->isGameOver());
    // The observer looks at the game in its own frame, which the director's loop runs and die()
    // does not, so each death is followed by one turn of the loop before the screen is checked.
    Director::getInstance()->mainLoop();
    EXPECT_EQ(navigation->uiScreen(), nullptr) << "a death with a life left opened the screen";
    die(screen);
    ASSERT_TRUE(screen->isGameOver());
    // The world's head-up display is the observer's interface screen: its
    // next frame opens the screen.
    Director::getInstance()->mainLoop();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "[VxPObjectEventObserver] Got Game OVER in observer"), 1u);
    EXPECT_TRUE(navigation->uiScreen() != nullptr && navigation->uiScreen()->model() == over);
    engine::AutoreleasePool pool;
    VxNavigationController::installInstance(nullptr);
}

TEST_F(VxPScreenSceneFlowTest, WithoutAHealthModelTheFirstDeathEndsTheGame)
{
    hero();
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    die(screen);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(screen->pendingRestartMode(), 0);
}

TEST_F(VxPScreenSceneFlowTest, ThePauseButtonOpensTheScreenOfItsNameOverThePausedWorld)
{
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(navigator()->currentScreenName(), "Hud");
    // The name of the button picks a link of the shown "Hud". Without a button "Pause" is taken;
    // "Shop" follows the link of that name; "Nowhere" has no link, so the press is refused and the
    // world is not paused.
    const struct {
        bool withButton;
        const char* name;
        const char* shown; // empty: refused, the world runs on
    } cases[] = {
        {false, "", "Pause"},
        {true, "", "Pause"},
        {true, "Shop", "Shop"},
        {true, "Nowhere", ""},
    };
    for (const auto& c : cases) {
        engine::AutoreleasePool pool;
        auto model = makeModel<VxModelObjectButton>(c.name);
        VxPObjectButton* button = c.withButton ? VxPObjectButton::createFromModel(model, nullptr) : nullptr;
        screen->onPauseButton(button);
        const std::string shown = c.shown;
        EXPECT_EQ(screen->isPaused(), !shown.empty()) << c.name;
        EXPECT_EQ(navigator()->currentScreenName(), shown.empty() ? "Hud" : shown) << c.name;
        ASSERT_NE(screen->getUiScreen(), nullptr);
        ASSERT_TRUE(screen->getUiScreen()->model()) << c.name;
        EXPECT_EQ(screen->getUiScreen()->model()->key(), shown.empty() ? "Hud" : shown) << c.name;
        if (!shown.empty()) {
            // A paused world pauses no further.
            screen->onPauseButton(nullptr);
            EXPECT_EQ(navigator()->currentScreenName(), shown) << c.name;
        }
        // Brings each case back to a running world at "Hud", where the next one starts. After the
        // refused press no screen lies on top, and the call must leave the world unpaused all the
        // same.
        screen->closeTopScreen();
        EXPECT_FALSE(screen->isPaused()) << c.name;
    }
}

TEST_F(VxPScreenSceneFlowTest, ReturningResumesOnlyAtAScreenFirstShownWhileTheWorldRan)
{
    addButton(hudScreen, "Pause Button", "kPauseButton");
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    // The back key pauses a running world with a pause button.
    screen->keyBackClicked();
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(navigator()->currentScreenName(), "Pause");
    // pushScreen() moves the navigator, and showCurrentScreen() then makes the scene put up the
    // layer for it, so both are needed.
    ASSERT_TRUE(navigator()->pushScreen("Options", false));
    screen->showCurrentScreen();
    EXPECT_TRUE(screen->isPaused());
    screen->keyBackClicked();
    EXPECT_EQ(navigator()->currentScreenName(), "Pause");
    // Going back from "Options" lands on "Pause", a screen that came up with the pause, so the
    // world stays paused. The next step back reaches "Hud", which was first shown while the world
    // ran, and this resumes it.
    EXPECT_TRUE(screen->isPaused());
    screen->closeTopScreen();
    EXPECT_EQ(navigator()->currentScreenName(), "Hud");
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(screen->inGameScreens().count("Pause"), 0u);
    EXPECT_EQ(screen->inGameScreens().count("Hud"), 1u);
    // Paused or over, the frame moves nothing.
    const float progress = screen->progress();
    screen->setPaused(true);
    screen->update(0.5f);
    screen->setPaused(false);
    screen->setGameOver(true);
    screen->update(0.5f);
    EXPECT_EQ(screen->progress(), progress);
}

TEST_F(VxPScreenSceneFlowTest, TheBackKeyAtGameOverGoesToTheInterfaceScreenNeverToThePause)
{
    addButton(hudScreen, "Pause Button", "kPauseButton");
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    VxPScreenUi* hudLayer = screen->getUiScreen();
    screen->setGameOver(true);
    screen->keyBackClicked();
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(navigator()->currentScreenName(), "Hud");
    EXPECT_EQ(screen->getUiScreen(), hudLayer);
    // The input controller's back key reaches the running world.
    screen->setGameOver(false);
    screen->getUiScreen()->setControlsEnabled(true);
    VxPInputController::getInstance()->keyBackClicked();
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(navigator()->currentScreenName(), "Pause");
}

TEST_F(VxPScreenSceneFlowTest, ClosingAnOverlayResumesTheWorldUnderIt)
{
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    // Once the overlay is off its parent nothing else in the test owns it, so this pool is what
    // keeps it valid for the getParent() check after closeOverlay().
    engine::AutoreleasePool pool;
    VxPScreenUi* overlay = VxPScreenUi::create();
    ASSERT_NE(overlay, nullptr);
    screen->showOverlay(overlay);
    screen->setPaused(true);
    EXPECT_FALSE(screen->uiNode()->isVisible());
    overlay->closeOverlay();
    EXPECT_FALSE(screen->isPaused());
    EXPECT_TRUE(screen->uiNode()->isVisible());
    EXPECT_EQ(overlay->getParent(), nullptr);
    // Closing the interface screen itself leaves the world without one.
    screen->setPaused(true);
    screen->getUiScreen()->closeOverlay();
    EXPECT_EQ(screen->getUiScreen(), nullptr);
    EXPECT_FALSE(screen->isPaused());
    // No expectation follows: the frame and the back key just have to get through while
    // getUiScreen() is null.
    screen->update(1.0f / 60.0f);
    screen->keyBackClicked();
}

TEST_F(VxPScreenSceneFlowTest, TheDirectionKeysDriveTheCharactersActions)
{
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    std::vector<int> heard;
    VxPInputController* controller = screen->inputController();
    // Listens on five action codes, each callback adding its own code to the list, so a key can be
    // checked for which action it fires and for firing it just once. The code is captured by
    // value, since the loop variable is gone by the time a key is pressed.
    for (int code = 1; code <= 5; ++code) {
        controller->bindKey(code, this, [&heard, code](engine::Node*) { heard.push_back(code); });
    }
    // Key 21 fires action 4 when pressed and again when let go; key 96 fires 5 on the press and
    // nothing on the release; keys 24 and 7 have no action and must stay silent both times.
    const struct {
        int key;
        int pressed;
        int released; // 0: nothing
    } cases[] = {
        {19, 1, 1}, {20, 2, 2}, {21, 4, 4}, {22, 3, 3}, {23, 5, 5},  {96, 5, 0}, {99, 5, 0}, {100, 5, 0},
        {28, 1, 1}, {29, 2, 2}, {26, 4, 4}, {27, 3, 3}, {164, 5, 5}, {59, 5, 5}, {24, 0, 0}, {7, 0, 0},
    };
    for (const auto& c : cases) {
        heard.clear();
        screen->keyPressed(c.key);
        EXPECT_EQ(heard, c.pressed ? std::vector<int>{c.pressed} : std::vector<int>{}) << c.key;
        heard.clear();
        screen->keyReleased(c.key);
        EXPECT_EQ(heard, c.released ? std::vector<int>{c.released} : std::vector<int>{}) << c.key;
    }
    // The callbacks refer to the local list, and the controller outlives this function, so they
    // must be unbound before the test returns.
    controller->unbindComponent(this);
}

TEST_F(VxPScreenSceneFlowTest, ARestartTakingBackThePlayRemovesItsGainsNeverBelowZero)
{
    const std::shared_ptr<VxModelComponentHealth> health = heroWithLives(2.0f);
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    health->livesLeft = 1;
    *VxPSettingsController::checkpointForWorld() = VxCameraState{Vec2(5, 5), Vec2(1, 1), 30.0f, 4};
    // The snapshots, and not the current values, are what this restart counts from: the current
    // values are not set here, yet 18 points come out below.
    VxScoreEntry& total = scoresFor("");
    total.distance.snapshot = VxScoreGroup<float>::Values{50.0f, 0.0f, 0.0f};
    total.points.snapshot = VxScoreGroup<std::int32_t>::Values{30, 0, 0};
    total.coins.snapshot = VxScoreGroup<std::int32_t>::Values{10, 0, 0};
    total.points.best = 99;
    VxScoreEntry& played = scoresFor("Field");
    played.distance.snapshot = VxScoreGroup<float>::Values{80.0f, 0.0f, 0.0f};
    played.points.snapshot = VxScoreGroup<std::int32_t>::Values{12, 0, 0};
    played.coins.snapshot = VxScoreGroup<std::int32_t>::Values{4, 0, 0};

    // Each result is the total's snapshot less the play's: 30 - 12 = 18 points, 10 - 4 = 6 coins,
    // and 50 - 80 = -30 for the distance, which is held at 0. The play's own values go to 0, the
    // best of 99 is no gain to take back, the lives are refilled and the checkpoint is cleared.
    screen->restart(2);
    EXPECT_EQ(total.distance.current, 0.0f);
    EXPECT_EQ(total.points.current, 18);
    EXPECT_EQ(total.coins.current, 6);
    EXPECT_EQ(total.points.best, 99);
    ASSERT_TRUE(total.points.snapshot.has_value());
    // The reduced value goes into the snapshot too. Otherwise a later restart could start from 30
    // again; the one with mode 4 below still gives 18.
    EXPECT_EQ(total.points.snapshot->current, 18);
    EXPECT_EQ(played.distance.current, 0.0f);
    EXPECT_EQ(played.points.current, 0);
    EXPECT_EQ(played.coins.current, 0);
    EXPECT_EQ(health->livesLeft, 2);
    const VxCameraState& record = *VxPSettingsController::checkpointForWorld();
    EXPECT_EQ(record.characterPosition, Vec2::ZERO);
    EXPECT_EQ(record.sectionId, -1);
    // Without bit 2 nothing is taken back and lives left stay.
    health->livesLeft = 1;
    screen->restart(4);
    EXPECT_EQ(total.points.current, 18);
    EXPECT_EQ(health->livesLeft, 1);
}

TEST_F(VxPScreenSceneFlowTest, TheRestartButtonClearsTheCheckpointAndThePlaysScores)
{
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    *VxPSettingsController::checkpointForWorld() = VxCameraState{Vec2(5, 5), Vec2(1, 1), 30.0f, 4};
    VxScoreEntry& total = scoresFor("");
    // Three different values tell the fields apart: the button clears the current 7 and leaves the
    // best 9 and the total 20 alone.
    total.coins.current = 7;
    total.coins.best = 9;
    total.coins.total = 20;
    total.distance.current = 300.0f;
    screen->onRestartButton(nullptr);
    const VxCameraState& record = *VxPSettingsController::checkpointForWorld();
    EXPECT_EQ(record.characterPosition, Vec2::ZERO);
    EXPECT_EQ(record.cameraPosition, Vec2::ZERO);
    EXPECT_EQ(record.distance, 0.0f);
    EXPECT_EQ(record.sectionId, -1);
    EXPECT_EQ(total.coins.current, 0);
    EXPECT_EQ(total.coins.best, 9);
    EXPECT_EQ(total.coins.total, 20);
    EXPECT_EQ(total.distance.current, 0.0f);
}

TEST_F(VxPScreenSceneFlowTest, ARestartRequestWaitsForTheInterfaceScreensCloseAnimation)
{
    set<VxAttributeInt>(hudScreen, "Close Animation Frames", 3);
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    VxPScreenUi* hudLayer = screen->getUiScreen();
    ASSERT_NE(hudLayer, nullptr);
    // The request starts the close animation (phase 2) and stores no mode yet, so the update that
    // follows finds nothing to restart and must leave the layer as it is.
    screen->requestRestart(4);
    EXPECT_EQ(screen->pendingRestartMode(), 0);
    EXPECT_EQ(hudLayer->phase(), 2);
    screen->update(1.0f / 60.0f);
    EXPECT_EQ(screen->getUiScreen(), hudLayer);
    // 3 frames of 1/30 s later the mode is stored; the next frame restarts,
    // back at a new "UI" screen.
    Director::getInstance()->getScheduler()->update(0.2f);
    // 0.2 s is twice the 3 / 30 = 0.1 s the animation takes, so it has ended by now. This update
    // uses up the stored mode, which is why the pending mode reads 0 again and a different layer
    // is shown.
    screen->update(1.0f / 60.0f);
    EXPECT_EQ(screen->pendingRestartMode(), 0);
    EXPECT_NE(screen->getUiScreen(), hudLayer);

    // A restart asked for together with a pause comes first: its reset
    // drops the pause.
    set<VxAttributeInt>(hudScreen, "Close Animation Frames", 0);
    // Puts up a layer after the frame count went to 0: closing it takes no time, so
    // requestRestart() stores its mode at once, as the check for 4 shows.
    screen->showCurrentScreen();
    screen->requestPaused(true);
    screen->requestRestart(4);
    EXPECT_EQ(screen->pendingRestartMode(), 4);
    screen->update(1.0f / 60.0f);
    EXPECT_EQ(screen->pendingRestartMode(), 0);
    EXPECT_FALSE(screen->isPaused());
}

TEST_F(VxPScreenSceneFlowTest, GameOverEndsEveryPowerupSavesAndDisablesTheControls)
{
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    auto asset = addNewModel<VxModelAssetPowerup>("Coin");
    std::vector<VxPObjectAssetPowerup*> powerups;
    // The first powerup goes into the game field and the second under the first, so ending them
    // has to reach a powerup inside another and not just the field's own children.
    for (int i = 0; i < 2; ++i) {
        auto model = std::static_pointer_cast<VxModelObjectAssetPowerup>(createVxModelObjectAssetPowerup());
        model->setAsset(asset);
        auto* powerup = new VxPObjectAssetPowerup(model);
        (i == 0 ? static_cast<engine::Node*>(screen->getGameField()) : powerups.front())->addChild(powerup);
        // The object starts with the reference from new, and addChild() takes one of its own.
        // Giving up the first leaves the parent as owner, and the list holds plain pointers that
        // are good as long as the parent keeps the object.
        powerup->release();
        powerups.push_back(powerup);
    }
    scoresFor("").coins.total = 12;
    screen->setGameOver(true);
    EXPECT_TRUE(screen->isGameOver());
    for (VxPObjectAssetPowerup* powerup : powerups) {
        EXPECT_EQ(powerup->state(), VxPObject::kStateDying);
    }
    EXPECT_FALSE(screen->getUiScreen()->controlsEnabled());
    EXPECT_NE(engine::UserDefault::getInstance()->getStringForKey("VXP_Scores", ""), "");
    // Not over any more: the world starts again.
    screen->setGameOver(false);
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_FLOAT_EQ(screen->progress(), 1400.0f);
}

TEST_F(VxPScreenSceneFlowTest, TheInterfaceRestartButtonsRestartTheRunningWorld)
{
    addButton(hudScreen, "Again", "kRestartButton");
    auto over = screenNode("Over");
    // "Over" needs a link from "Hud", because pushScreen() below looks the name up from the screen
    // being shown.
    link(hud, "Over", over);
    addButton(over->screen(), "Checkpoint", "kRestartCheckpointButton");
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    *VxPSettingsController::checkpointForWorld() = VxCameraState{Vec2(5, 5), Vec2(1, 1), 30.0f, 4};
    VxPScreenUi* hudLayer = screen->getUiScreen();
    {
        engine::AutoreleasePool pool;
        hudLayer->findButtonByAction("kRestartButton")->activate();
    }
    // Mode 6: the checkpoint is taken back and a new "UI" screen shows.
    EXPECT_EQ(VxPSettingsController::checkpointForWorld()->sectionId, -1);
    ASSERT_NE(screen->getUiScreen(), hudLayer);
    // Over, with a game-over screen over the world: it goes, the world
    // starts again.
    screen->setGameOver(true);
    ASSERT_TRUE(navigator()->pushScreen("Over", false));
    screen->showCurrentScreen();
    {
        engine::AutoreleasePool pool;
        screen->getUiScreen()->findButtonByAction("kRestartCheckpointButton")->activate();
    }
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_EQ(navigator()->currentScreenName(), "Hud");
}

TEST_F(VxPScreenSceneFlowTest, LoadModeTwoResetsTheRunScoresTheWorldsScoreComponentChooses)
{
    // Coins and points are marked for resetting and distance is not, so the distance shows that
    // the component's choice is heeded.
    auto score = addNewModel<VxModelComponentScore>("Score");
    set<VxAttributeBool>(score, "Reset Coins", true);
    set<VxAttributeBool>(score, "Reset Points", true);
    world->addChild(score, true);
    link(hud, "Again", worldNode);
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    VxScoreEntry& total = scoresFor("");
    total.points.current = 25;
    total.points.best = 40;
    total.points.snapshot = VxScoreGroup<std::int32_t>::Values{25, 0, 0};
    total.distance.snapshot = VxScoreGroup<float>::Values{70.0f, 0.0f, 0.0f};
    // The last argument is the load mode. With mode 2 the points drop from 25 to 0 although their
    // snapshot holds 25, while the unmarked distance takes the 70 of its snapshot. The best of 40
    // is kept, and the mode itself is used up and reads 0 afterwards.
    ASSERT_TRUE(navigator()->goToScene("Again", true, 2));
    engine::AutoreleasePool pool;
    ASSERT_NE(navigator()->runningScene(), nullptr);
    EXPECT_EQ(total.points.current, 0);
    EXPECT_EQ(total.points.best, 40);
    EXPECT_EQ(total.distance.current, 70.0f);
    EXPECT_EQ(navigator()->loadMode(), 0);
}

TEST_F(VxPScreenSceneFlowTest, APowerupUsedFromAButtonIsTakenAtOnceBesideTheFirstCharacter)
{
    hero();
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    auto coin = addNewModel<VxModelAssetPowerup>("Magnet");
    set<VxAttributeStringList>(coin, "Powerup Type", "kPowerupMagnet");
    set<VxAttributeFloat>(coin, "Duration", 5.0f);
    VxPObjectAsset* first = screen->inputController()->characters().front();
    // The flag picks the side of the character: its drawing order + 1 puts the powerup in front, -
    // 1 behind. Each round expects the game field to grow by one child, and that newest child to
    // be active without a frame having passed.
    for (const bool above : {true, false}) {
        engine::AutoreleasePool pool;
        const std::size_t before = screen->getGameField()->getChildrenCount();
        EXPECT_TRUE(screen->collectCoin(coin, above));
        ASSERT_EQ(screen->getGameField()->getChildrenCount(), before + 1);
        auto* used = dynamic_cast<VxPObjectAssetPowerup*>(screen->getGameField()->getChildren().back());
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(used->getLocalZOrder(), first->getLocalZOrder() + (above ? 1 : -1));
        EXPECT_EQ(used->state(), VxPObject::kStateActive);
        EXPECT_TRUE(screen->magnetActive());
    }
    EXPECT_FALSE(screen->collectCoin(nullptr, true));
}

TEST_F(VxPScreenSceneFlowTest, GoingToTheBackgroundPausesTheRunningWorldAndSaves)
{
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    scoresFor("").coins.total = 5;
    VxPAppDelegate delegate;
    // One call has to do two things. The pause goes the way of the pause button, with "Pause" on
    // top, and the scores are stored because a program in the background may be ended without
    // further notice.
    delegate.applicationDidEnterBackground();
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(navigator()->currentScreenName(), "Pause");
    EXPECT_NE(engine::UserDefault::getInstance()->getStringForKey("VXP_Scores", ""), "");
    delegate.applicationWillEnterForeground();
    // Coming back to the foreground can set the director going again, so it is stopped here and
    // does not carry on into other tests.
    Director::getInstance()->stopAnimation();
}

TEST_F(VxPScreenSceneFlowTest, AScreenJumpShowsTheWorldsLinkedScreenOrPlaysTheLinkedWorld)
{
    // The close animation of 3 frames makes a jump wait 0.1 s, which leaves a gap in which a
    // second jump can be tried.
    set<VxAttributeInt>(hudScreen, "Close Animation Frames", 3);
    link(worldNode, "Shop", screenNode("Shop"));
    auto desert = addNewModel<VxModelScreenScene>("Desert");
    set<VxAttributeString>(desert, "Key", "Desert");
    auto desertNode = addNewModel<VxNodeScene>("Desert");
    desertNode->addChild(desert, true);
    // "Travel" is a link of the world's node alone, so reaching "Desert" shows that jumps and the
    // world's buttons follow the world's links and not those of the shown screen.
    link(worldNode, "Travel", desertNode);
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    engine::Scheduler* scheduler = Director::getInstance()->getScheduler();

    screen->jumpToScreen("Shop", true, 0, false);
    EXPECT_EQ(navigator()->currentScreenName(), "Hud");
    // Ignored while the interface screen closes.
    screen->jumpToScreen("Travel", false, 0, false);
    scheduler->update(0.2f);
    // The first jump wins: the screen is "Shop" and the world still "Field", so "Travel" was
    // dropped and not queued behind it.
    EXPECT_EQ(navigator()->currentScreenName(), "Shop");
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(navigator()->worldName(), "Field");

    ASSERT_TRUE(navigator()->popScreen());
    screen->showCurrentScreen();
    screen->jumpToScreen("Travel", false, 0, true);
    scheduler->update(0.2f);
    EXPECT_EQ(navigator()->worldName(), "Desert");

    // The world's own buttons lead through the world's links; its screen
    // models are the worlds.
    navigator()->enterWorld("Field");
    screen->openNextScreen(makeModel<VxModelObjectButton>("Nowhere"));
    EXPECT_EQ(navigator()->worldName(), "Field");
    screen->openNextScreen(makeModel<VxModelObjectButton>("Travel"));
    EXPECT_EQ(navigator()->worldName(), "Desert");
    EXPECT_EQ(screen->screenModelForKey("Desert"), desert);
    EXPECT_EQ(screen->screenModelForKey("Hud"), nullptr);
}

TEST_F(VxPScreenSceneFlowTest, TheWorldsInterfaceScreenIsTheScreenItsButtonsAskFor)
{
    set<VxAttributeInt>(hudScreen, "Open Animation Frames", 0);
    // A power-up button; an unlock button and a purchase of nothing for free.
    auto shield = addNewModel<VxModelAssetPowerup>("Shield");
    auto use = addNewModel<VxModelObjectButtonPowerup>("Use Shield");
    // The selection holds the powerup's id as text. The inventory count of 1 set below gives the
    // button something to use, so it can be enabled.
    set<VxAttributeStringList>(use, "Powerup Selection", std::to_string(shield->id()));
    hudScreen->addChild(use, true);
    addButton(hudScreen, "Unlock", "kUnlockCharacter");
    auto buy = addNewModel<VxModelObjectButtonPurchase>("Buy");
    set<VxAttributeStringList>(buy, "Type", "kPurchasePowerup");
    set<VxAttributeStringList>(buy, "Purchase Method", "kInGameCurrency");
    set<VxAttributeStringList>(buy, "One Time Purchase", "kDefault");
    hudScreen->addChild(buy, true);
    // The first character is always unlocked; the second is for sale.
    addNewModel<VxModelAssetCharacter>("First");
    auto locked = addNewModel<VxModelAssetCharacter>("Locked");
    set<VxAttributeStringList>(locked, "Purchase Method", "kInGameCurrency");
    set<VxAttributeFloat>(locked, "Price", 10.0f);
    VxPSettingsController::getInstance()->setInventoryCount(shield, 1);

    // Building the world's scene updates its interface screen once.
    engine::AutoreleasePool pool;
    // play() is not used here because its turn of the main loop could update the layer once more.
    navigator()->enterWorld("Field");
    ASSERT_NE(navigator()->runningScene(), nullptr);
    VxPScreenScene* screen = navigator()->screenScene();
    ASSERT_NE(screen, nullptr);
    VxPScreenUi* hudLayer = screen->getUiScreen();
    ASSERT_NE(hudLayer, nullptr);
    EXPECT_EQ(navigator()->currentScreenLayer(), hudLayer);
    EXPECT_EQ(hudLayer->phase(), 1);

    // With the world's controls off, the power-up button stays disabled.
    auto* powerupButton = dynamic_cast<VxPObjectButtonPowerup*>(hudLayer->registeredObjects().at(use));
    ASSERT_NE(powerupButton, nullptr);
    // The button takes up a change of the controls when it is updated, so each change below is
    // followed by an update; a time step of 0 is enough.
    powerupButton->update(0.0f);
    EXPECT_TRUE(powerupButton->isEnabled());
    hudLayer->setControlsEnabled(false);
    powerupButton->update(0.0f);
    EXPECT_FALSE(powerupButton->isEnabled());
    hudLayer->setControlsEnabled(true);
    powerupButton->update(0.0f);
    EXPECT_TRUE(powerupButton->isEnabled());

    // A purchase refreshes the unlock button: the character is affordable now.
    engine::MenuItem* unlock = hudLayer->findButtonByAction("kUnlockCharacter");
    ASSERT_NE(unlock, nullptr);
    // Hidden at first because "Locked" costs 10 and no coins have been given. The coins then rise
    // to 20, and the free purchase is the event that makes the button look again and find the
    // price covered.
    EXPECT_FALSE(dynamic_cast<VxPObjectButton&>(*unlock).requestedVisible());
    scoresFor("").coins.total = 20;
    dynamic_cast<VxPObjectButtonPurchase&>(*hudLayer->registeredObjects().at(buy)).buy();
    EXPECT_TRUE(dynamic_cast<VxPObjectButton&>(*unlock).requestedVisible());
}

TEST_F(VxPScreenSceneFlowTest, TheResetRefillsThePowerupsOfScreenButtonsMarkedToRefillAtStart)
{
    // In order: 1 is raised to the limit of 3; 5 is above the limit and is not cut down to it; a
    // button without the mark leaves its powerup at 1; and so does a marked button that belongs to
    // no screen.
    const struct {
        bool refillAtStart;
        bool onScreen;
        std::int32_t before;
        std::int32_t after;
    } rows[] = {{true, true, 1, 3}, {true, true, 5, 5}, {false, true, 1, 1}, {true, false, 1, 1}};
    std::vector<std::shared_ptr<VxModelAssetPowerup>> powerups;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    for (const auto& row : rows) {
        auto powerup = addNewModel<VxModelAssetPowerup>("Shield");
        auto button = addNewModel<VxModelObjectButtonPowerup>("Use");
        set<VxAttributeStringList>(button, "Powerup Selection", std::to_string(powerup->id()));
        set<VxAttributeBool>(button, "Refill At Start", row.refillAtStart);
        set<VxAttributeFloat>(button, "Max Refill", 3.0f);
        if (row.onScreen) {
            addNewModel<VxModelScreen>("Shop")->addChild(button, true);
        }
        settings->setInventoryCount(powerup, row.before);
        powerups.push_back(powerup);
    }
    ASSERT_NE(play(), nullptr);
    for (std::size_t i = 0; i < powerups.size(); ++i) {
        EXPECT_EQ(settings->inventoryCount(powerups[i]), rows[i].after) << i;
    }
}

TEST_F(VxPScreenSceneFlowTest, TheLastDeathStopsTheMusicOnlyWhenTheInterfaceScreenSaysSo)
{
    // The tone lasts 3 s so that it is still sounding after the single frame in which the
    // character dies; a tune that had run out would look like a stopped one.
    ASSERT_TRUE(testsupport::writeToneWav(testsupport::scratchPath("world-flow-music.wav"), 3.0));
    set<VxAttributeSound>(hudScreen, "Music", addNewModel<ToneModel>("Tune"));
    hero();
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        set<VxAttributeBool>(hudScreen, "Stop BGM on Death", stop);
        VxPScreenScene* screen = play();
        ASSERT_NE(screen, nullptr);
        // This must hold first, or the round with the stop set would pass on music that had never
        // started.
        ASSERT_TRUE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
        ASSERT_FALSE(screen->inputController()->characters().empty());
        engine::AutoreleasePool pool;
        screen->inputController()->characters().front()->setState(VxPObject::kStateDying);
        screen->update(1.0f / 60.0f);
        EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(), !stop);
    }
    // The audio engine is shared by the whole program, so it is stopped and shut down here and no
    // music plays on into later tests.
    VxSound::stopSounds(0, true);
    engine::SimpleAudioEngine::end();
}
