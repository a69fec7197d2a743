/*
 * Checks how the screen navigator moves through a game's graph of interface screens and worlds.
 * Most tests pack a small game, load it with makeGraph, then follow named links with pushScreen,
 * popScreen and goToScene and compare the stack of screen names, the world name, the load mode and
 * the scores. Moving only changes this bookkeeping; runningScene then builds the scene for the
 * current place. The navigator, model controller, score table and switch states are shared by the
 * whole process, so the fixture clears them around each test.
 */
#include "player/screens/VxScreenNavigator.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScene.h"
#include "player/services/VxScoreTable.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPScreenScene.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "support/PackedGameLoader.h"
#include "support/TempFolder.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Gives each test an empty model store and a freshly reset navigator. The same state is cleared
// before and after, so a test neither sees leftovers from other suites nor leaves its own behind.
class VxScreenNavigatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before a test can load a packed game, so that TearDown can put the same list back.
        m_searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        VxModelController::getInstance()->clearAllModels();
        navigator()->reset();
        scoreTable.clear();
        switchStates.clear();
    }
    void TearDown() override
    {
        navigator()->reset();
        scoreTable.clear();
        switchStates.clear();
        VxModelController::getInstance()->clearAllModels();
        // An empty key table replaces whatever table the test's game left installed.
        installKeyTable({});
        engine::FileUtils::getInstance()->setSearchPaths(m_searchPaths);
    }

    static VxScreenNavigator* navigator() { return VxScreenNavigator::getInstance(); }

    // Makes a level section and puts it under the scene. With a null scene the section stays
    // without a parent, which gives the "loose" case.
    std::shared_ptr<VxModelLevelSection> section(const std::shared_ptr<VxModelScene>& scene, const char* name)
    {
        auto made = addNewModel<VxModelLevelSection>(name);
        if (scene) {
            scene->addChild(made, true);
        }
        return made;
    }

    // The game's graph, written with vxpack and loaded as the player loads
    // it: the start screen (with a plain screen of its key, the "Splash")
    // "Load"s the menu, which leads on ("Next") to the
    // options, which lead on to the sound settings and "Play" the desert
    // world, whose "UI" is the hud; the hud "Dive"s into the sea world,
    // which has no interface screen.
    void makeGraph()
    {
        // A node's child is the screen it shows, and its connections map a link name to the id of
        // the node it leads to. For example, "Load" on node 10 leads to node 11, whose child is
        // model 3, so the name on the stack becomes "Menu". The names the tests expect are the
        // screens' keys, so model 9 deliberately shares its key with model 2.
        ASSERT_TRUE(testsupport::packAndLoadGame(m_folder.path(), R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelScreenStart", "id": 2, "name": "Start", "attributes": {"Key": "VxPScreenStart"}},
    {"class": "VxModelScreen", "id": 3, "name": "Menu", "attributes": {"Key": "Menu"}},
    {"class": "VxModelScreen", "id": 4, "name": "Options", "attributes": {"Key": "Options"}},
    {"class": "VxModelScreen", "id": 5, "name": "Sound", "attributes": {"Key": "Sound"}},
    {"class": "VxModelScreen", "id": 6, "name": "Hud", "attributes": {"Key": "Hud"}},
    {"class": "VxModelScreenScene", "id": 7, "name": "Desert", "attributes": {"Key": "Desert"}},
    {"class": "VxModelScreenScene", "id": 8, "name": "Sea", "attributes": {"Key": "Sea"}},
    {"class": "VxModelScreen", "id": 9, "name": "Splash", "attributes": {"Key": "VxPScreenStart"}},
    {"class": "VxNodeUIStart", "id": 10, "name": "Start", "children": [2],
     "connections": {"Load": [{"model": 11, "attribute": "Load"}]}},
    {"class": "VxNodeUI", "id": 11, "name": "Menu", "children": [3],
     "connections": {"Next": [{"model": 12, "attribute": "Load"}]}},
    {"class": "VxNodeUI", "id": 12, "name": "Options", "children": [4],
     "connections": {"Next": [{"model": 13, "attribute": "Load"}], "Play": [{"model": 14, "attribute": "Load"}]}},
    {"class": "VxNodeUI", "id": 13, "name": "Sound", "children": [5]},
    {"class": "VxNodeScene", "id": 14, "name": "Desert", "children": [7],
     "connections": {"UI": [{"model": 15, "attribute": "Load"}]}},
    {"class": "VxNodeUI", "id": 15, "name": "Hud", "children": [6],
     "connections": {"Dive": [{"model": 16, "attribute": "Load"}]}},
    {"class": "VxNodeScene", "id": 16, "name": "Sea", "children": [8]}
  ]
})"));
    }

    // Checks the whole list and the current name separately, because after a pop the current
    // screen need not be the last in the list.
    void expectStack(const Names& names, const std::string& current)
    {
        EXPECT_EQ(navigator()->screenNames(), names);
        EXPECT_EQ(navigator()->currentScreenName(), current);
    }

    // Destroyed with the fixture, which is after TearDown, so the folder object outlives the reset
    // of the navigator and of the search paths.
    testsupport::TempFolder m_folder;
    std::vector<std::string> m_searchPaths;
};

} // namespace

TEST_F(VxScreenNavigatorTest, TheNextSceneIsTheFollowingSectionOfTheSameScene)
{
    auto desert = addNewModel<VxModelScene>("Desert");
    auto sea = addNewModel<VxModelScene>("Sea");
    // In the store's order: desert 1, sea 1, desert 2, loose, sea 2, desert 3.
    auto desert1 = section(desert, "Dune");
    auto sea1 = section(sea, "Bay");
    auto desert2 = section(desert, "Oasis");
    auto loose = section(nullptr, "Loose");
    auto sea2 = section(sea, "Reef");
    auto desert3 = section(desert, "Canyon");

    const VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    struct Case {
        std::uint32_t id;
        std::uint32_t next;
    };
    // Dune is followed in the store by Bay, yet its next is Oasis, as only sections of the same
    // scene count. The answer is 0 for the last section of a scene, a section without a scene, a
    // scene's own id, 0 itself and an id well past the last model made.
    const Case cases[] = {
        {desert1->id(), desert2->id()},
        {desert2->id(), desert3->id()},
        {sea1->id(), sea2->id()},
        {desert3->id(), 0},
        {sea2->id(), 0},
        {loose->id(), 0},
        {desert->id(), 0},
        {0, 0},
        {desert3->id() + 100, 0},
    };
    // The id is printed on failure, since all cases share one expectation.
    for (const Case& c : cases) {
        EXPECT_EQ(navigator->nextSceneId(c.id), c.next) << c.id;
    }
}

TEST_F(VxScreenNavigatorTest, PushingFromTheStartReplacesTheStackElseKeepsItUpToTheCurrentScreen)
{
    makeGraph();
    expectStack({startScreenName}, startScreenName);
    EXPECT_TRUE(navigator()->pushScreen("Load", false));
    // The start screen's name is gone rather than kept below "Menu", so popping can't lead back to
    // it.
    expectStack({"Menu"}, "Menu");
    EXPECT_TRUE(navigator()->pushScreen("Next", false));
    EXPECT_TRUE(navigator()->pushScreen("Next", false));
    expectStack({"Menu", "Options", "Sound"}, "Sound");

    // Popping keeps the names above until the next push.
    EXPECT_TRUE(navigator()->popScreen());
    expectStack({"Menu", "Options", "Sound"}, "Options");
    EXPECT_TRUE(navigator()->popScreen());
    expectStack({"Menu", "Options", "Sound"}, "Menu");
    // "Menu" is the first entry, so there is nothing to go back to: the pop reports false and
    // changes neither the list nor the current screen.
    EXPECT_FALSE(navigator()->popScreen());
    expectStack({"Menu", "Options", "Sound"}, "Menu");
    // The push starts from "Menu", the current screen, so "Options" and "Sound" above it are cut
    // off before "Options" is added again.
    EXPECT_TRUE(navigator()->pushScreen("Next", false));
    expectStack({"Menu", "Options"}, "Options");

    // Links that are missing or lead to a world push nothing; nor does a
    // world link without a world.
    EXPECT_FALSE(navigator()->pushScreen("Missing", false));
    // "Play" is a real link of the current "Options" screen, but it ends at a scene node, which
    // takes goToScene instead.
    EXPECT_FALSE(navigator()->pushScreen("Play", false));
    EXPECT_FALSE(navigator()->pushScreen("UI", true));
    expectStack({"Menu", "Options"}, "Options");
}

TEST_F(VxScreenNavigatorTest, AWorldIsEnteredThroughALinkWithItsInterfaceScreenAsTheStack)
{
    makeGraph();
    navigator()->pushScreen("Load", false);
    navigator()->pushScreen("Next", false);
    // An interface node is no world.
    EXPECT_FALSE(navigator()->goToScene("Next", true, 0));
    // With true the link is looked up on the current screen, as the next successful call shows;
    // with false, and no world entered yet, the same name finds nothing.
    EXPECT_FALSE(navigator()->goToScene("Play", false, 0));
    EXPECT_EQ(navigator()->worldName(), "");

    EXPECT_TRUE(navigator()->goToScene("Play", true, 2));
    EXPECT_EQ(navigator()->worldName(), "Desert");
    EXPECT_EQ(navigator()->loadMode(), 2);
    // Entering the world drops "Menu" and "Options"; the node behind the world's "UI" link
    // supplies the only entry.
    expectStack({"Hud"}, "Hud");
    // The world's own link pushes over its interface screen.
    EXPECT_TRUE(navigator()->pushScreen("UI", true));
    // The same name may appear twice, so a push does not look for an existing entry to return to.
    expectStack({"Hud", "Hud"}, "Hud");
    EXPECT_TRUE(navigator()->resetToUiScreen());
    expectStack({"Hud"}, "Hud");

    // The sea has no interface: no screen is current, and going back to the
    // interface screen changes nothing.
    EXPECT_TRUE(navigator()->goToScene("Dive", true, 0));
    EXPECT_EQ(navigator()->worldName(), "Sea");
    expectStack({}, "");
    EXPECT_FALSE(navigator()->resetToUiScreen());
    expectStack({}, "");
    EXPECT_FALSE(navigator()->popScreen());

    // Picks the world by name, without following a link, and rebuilds the stack from its interface
    // screen. An unknown name leaves the stack empty.
    navigator()->resetFrom("Desert");
    EXPECT_EQ(navigator()->worldName(), "Desert");
    expectStack({"Hud"}, "Hud");
    navigator()->resetFrom("Nowhere");
    expectStack({}, "");
}

TEST_F(VxScreenNavigatorTest, LeavingAWorldWithModeOneKeepsTheScoresAReturnWithModeZeroRestores)
{
    makeGraph();
    navigator()->pushScreen("Load", false);
    navigator()->pushScreen("Next", false);
    // A reference to the table's entry, so the checks below see the values that the navigator
    // writes back in place.
    VxScoreEntry& global = scoresFor("");
    global.distance.current = 40.5f;
    global.points.current = 7;
    global.coins.current = 12;
    // Mode 1 records 40.5, 7 and 12 at this moment; the larger values set afterwards are the ones
    // to be discarded.
    EXPECT_TRUE(navigator()->goToScene("Play", true, 1));

    global.distance.current = 99.0f;
    global.points.current = 70;
    global.coins.current = 120;
    // Mode 0 brings the recorded values back during goToScene itself, before a scene is built.
    EXPECT_TRUE(navigator()->goToScene("Dive", true, 0));
    EXPECT_FLOAT_EQ(global.distance.current, 40.5f);
    EXPECT_EQ(global.points.current, 7);
    EXPECT_EQ(global.coins.current, 12);
}

TEST_F(VxScreenNavigatorTest, EnteringAWorldStartsTheCurrentCoinsAtZero)
{
    makeGraph();
    navigator()->pushScreen("Load", false);
    navigator()->pushScreen("Next", false);
    VxScoreEntry& global = scoresFor("");
    global.coins.current = 12;
    global.points.current = 5;
    EXPECT_TRUE(navigator()->goToScene("Play", true, 1));
    global.points.current = 50;
    global.coins.current = 30;

    // Declared before the scene is built, so objects autoreleased while building are let go at the
    // end of this test, ahead of TearDown.
    engine::AutoreleasePool pool;
    // Building the scene is what applies the load mode. Points return from 50 to 5, their value
    // when goToScene ran, while coins go to 0 instead of the earlier 12, both in the current value
    // and in the snapshot. The mode is then back at 0.
    navigator()->runningScene();
    EXPECT_EQ(global.coins.current, 0);
    ASSERT_TRUE(global.coins.snapshot.has_value());
    EXPECT_EQ(global.coins.snapshot->current, 0);
    EXPECT_EQ(global.points.current, 5);
    EXPECT_EQ(navigator()->loadMode(), 0);
}

TEST_F(VxScreenNavigatorTest, TheScreenLookupsBuildNoSceneTheRunningSceneBuildsOnce)
{
    // The test owns the reference from new and releases it as its last step, once the Director no
    // longer points to the view.
    auto* view = new engine::GLView();
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->setOpenGLView(view);
    makeGraph();
    {
        // The inner block ends the pool's life while the view is still installed, so autoreleased
        // scene objects are let go before the view is.
        engine::AutoreleasePool pool;
        // Building a scene zeroes the push depth and empties the switch
        // states: both stay while only the lookups run.
        VxPGameplaySettings::getInstance()->push();
        switchStates[makeModel<VxModelScreen>("Switch")] = true;
        EXPECT_EQ(navigator()->screenScene(), nullptr);
        EXPECT_EQ(navigator()->currentScreenLayer(), nullptr);
        EXPECT_EQ(VxPGameplaySettings::getInstance()->pushDepth(), 1);
        EXPECT_EQ(switchStates.size(), 1u);

        // The start screen's scene shows the plain screen of its key, with
        // the loading splash.
        engine::Scene* scene = navigator()->runningScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(VxPGameplaySettings::getInstance()->pushDepth(), 0);
        EXPECT_TRUE(switchStates.empty());
        auto* start = dynamic_cast<VxPScreenUi*>(scene->getChildByTag(0));
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->isLoadingScreen());
        ASSERT_NE(start->model(), nullptr);
        // Id 9 is "Splash", the plain screen, and not id 2, the start screen model with the same
        // key.
        EXPECT_EQ(start->model()->id(), 9u);
        EXPECT_EQ(navigator()->currentScreenLayer(), start);
        EXPECT_EQ(navigator()->screenScene(), nullptr);
        // A second call returns the same scene, so the build happens once per place and not once
        // per call.
        EXPECT_EQ(navigator()->runningScene(), scene);

        navigator()->pushScreen("Load", false);
        // The push drops the start screen's layer at once; the menu's layer exists only after the
        // next runningScene call.
        EXPECT_EQ(navigator()->currentScreenLayer(), nullptr);
        engine::Scene* menuScene = navigator()->runningScene();
        auto* menu = dynamic_cast<VxPScreenUi*>(menuScene->getChildByTag(0));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->model(), nullptr);
        EXPECT_FALSE(menu->isLoadingScreen());
        EXPECT_EQ(menu->model()->key(), "Menu");
        // The camera entity hangs directly under the scene, beside the screen layer and not inside
        // it.
        EXPECT_EQ(menu->uiCameraEntity()->getParent(), menuScene);
        // The scene keeps the interface camera fitted to the window.
        EXPECT_NE(dynamic_cast<VxScene*>(menuScene), nullptr);

        // A world's scene holds its world screen, built from the world model.
        navigator()->pushScreen("Next", false);
        navigator()->goToScene("Play", true, 0);
        engine::Scene* worldScene = navigator()->runningScene();
        ASSERT_NE(worldScene, nullptr);
        VxPScreenScene* world = navigator()->screenScene();
        ASSERT_NE(world, nullptr);
        // The world screen takes the same tag, 0, that interface screens have in their own scenes.
        EXPECT_EQ(worldScene->getChildByTag(0), world);
        ASSERT_NE(world->model(), nullptr);
        EXPECT_EQ(world->model()->key(), "Desert");
        EXPECT_EQ(navigator()->runningScene(), worldScene);
        // The screen to update is the world's interface screen, the "Hud".
        ASSERT_NE(world->getUiScreen(), nullptr);
        EXPECT_EQ(navigator()->currentScreenLayer(), world->getUiScreen());
        ASSERT_NE(world->getUiScreen()->model(), nullptr);
        EXPECT_EQ(world->getUiScreen()->model()->key(), "Hud");
        // Reset inside the pool's block, so the navigator lets go of its scene before the pool is
        // drained and the view is removed.
        navigator()->reset();
    }
    engine::Director::getInstance()->setOpenGLView(nullptr);
    view->release();
}
