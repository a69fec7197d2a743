/*
 * Follows a 3D scene from init to its destruction: what it reports to the navigator and the log,
 * how init settles the scores, and whether a hundred scenes opened in turn all go away. The tests
 * work on records shared by the process, namely the navigator, the score table and the Director,
 * so they set these up and put them back themselves. Score records are looked up by scene name,
 * with "" for the game-wide one. Where no object is left to ask, the captured stderr log is the
 * evidence.
 */
#include "scene3d/VxScreenScene3D.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxScreenNavigator.h"

#include "VxScene3DFixture.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/GLView.h"
#include "models/entities/VxModelCamera.h"
#include "player/screens/VxNavigationController.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(VxScreenScene3DTest, GameOverIsLoggedAndRecorded)
{
    auto model = std::make_shared<VxModelScene>("World");
    // On the stack and never added to a parent, as a parent's reference would outlast the test
    // body.
    VxScreenScene3D scene(model);
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    // Clears what earlier tests left, so the names read below come from this init.
    navigator->reset();
    ASSERT_TRUE(scene.init());
    // The scene's name is the game flow's world now; it has no "UI" screen.
    EXPECT_EQ(navigator->worldName(), "World");
    EXPECT_TRUE(navigator->screenNames().empty());
    navigator->reset();
    EXPECT_EQ(scene.model(), model);
    EXPECT_FALSE(scene.isGameOver());

    // Capturing starts just before the call, so the text must come from gameOver and not from
    // init.
    testing::internal::CaptureStderr();
    scene.gameOver(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GAME OVER from World3d\n"), std::string::npos) << log;
    EXPECT_TRUE(scene.isGameOver());
    scene.gameOver(false);
    EXPECT_FALSE(scene.isGameOver());
}

namespace {

class VxScreenScene3DLifeTest : public VxScene3DFixture {
protected:
    // Fills distance, points and coins with the same number, so one value per case checks all
    // three. The fresh entry first wipes what an earlier case left. Use whole numbers: the casts
    // would cut a fraction off points and coins.
    static void setScores(VxScoreEntry& entry, float current, float snapshot)
    {
        entry = VxScoreEntry();
        entry.distance.current = current;
        entry.points.current = static_cast<std::int32_t>(current);
        entry.coins.current = static_cast<std::int32_t>(current);
        entry.distance.snapshot = VxScoreGroup<float>::Values{snapshot, 0.0f, 0.0f};
        entry.points.snapshot = VxScoreGroup<std::int32_t>::Values{static_cast<std::int32_t>(snapshot), 0, 0};
        entry.coins.snapshot = VxScoreGroup<std::int32_t>::Values{static_cast<std::int32_t>(snapshot), 0, 0};
    }
    static void expectScores(const VxScoreEntry& entry, float current)
    {
        EXPECT_EQ(entry.distance.current, current);
        EXPECT_EQ(entry.points.current, static_cast<std::int32_t>(current));
        EXPECT_EQ(entry.coins.current, static_cast<std::int32_t>(current));
    }
};

} // namespace

TEST_F(VxScreenScene3DLifeTest, InitTakesTheScenesShareOutOfTheGameWideScores)
{
    struct Case {
        const char* name;
        float globalSnapshot, ownSnapshot, globalAfter;
    };
    // The scene's share is taken from the game-wide snapshot, never below 0;
    // a scene without a name has the game-wide record itself, all of it its
    // share: every current value starts at 0.
    const Case cases[] = {{"Scored", 10.0f, 4.0f, 6.0f}, {"Deeper", 3.0f, 5.0f, 0.0f}, {"", 10.0f, 10.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VxScoreEntry& global = scoresFor("");
        // The current value of 25 differs from each snapshot: a result of 6 and not 21 shows that
        // init starts from the snapshot.
        setScores(global, 25.0f, c.globalSnapshot);
        // For the nameless scene scoresFor("") is the global record itself, so a second setScores
        // would overwrite it.
        if (*c.name != '\0') {
            setScores(scoresFor(c.name), 17.0f, c.ownSnapshot);
        }
        // Init does the sum: 10 - 4 = 6 for "Scored", 3 - 5 = -2 held at 0 for "Deeper", and 10 -
        // 10 = 0 for the nameless scene.
        start(sceneModel(c.name));
        expectScores(global, c.globalAfter);
        ASSERT_TRUE(global.coins.snapshot.has_value());
        // The snapshot is lowered to the same value as the current score, not left at its old one.
        EXPECT_EQ(global.coins.snapshot->current, static_cast<std::int32_t>(c.globalAfter));
        if (*c.name != '\0') {
            expectScores(scoresFor(c.name), 0.0f);
        }
        // Closes this case's scene before the next one starts. The framework calls it once more
        // after the test, so it has to bear being run repeatedly.
        TearDown();
    }
}

TEST_F(VxScreenScene3DLifeTest, ScenesReplacedThroughTheControllerLeaveNothingBehind)
{
    engine::GLView* view = new engine::GLView();
    view->setFrameSize(1136, 640);
    view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->setOpenGLView(view);

    std::shared_ptr<VxModelScene> model = sceneModel("Replaced");
    child<VxModelEntityLabel>(model, "static ground");
    child<VxModelEntityLabel>(model, "dynamic crate");
    child<VxModelCamera>(model, "Camera");
    assetEntity(model, "dynamic actor", true);
    {
        // What earlier tests left running goes before the count.
        engine::AutoreleasePool pool;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
    }
    VxNavigationController* navigation = VxNavigationController::getInstance();
    // Starts after the earlier scenes are flushed, so their dealloc lines are not counted.
    testing::internal::CaptureStderr();
    for (int round = 0; round < 100; ++round) {
        // One pool per round, so autoreleased objects go at the end of their round and do not pile
        // up over all hundred.
        engine::AutoreleasePool pool;
        navigation->open(model);
        VxScreenScene3D* scene = navigation->scene3D();
        ASSERT_NE(scene, nullptr);
        // Compares addresses: opening the scene makes its own record the current one.
        EXPECT_EQ(&currentScores(), &scoresFor("Replaced"));
        scene->update(0.0f);
        // The static label, the dynamic label and the actor bring one body each, the camera none.
        EXPECT_EQ(scene->physicsWorld()->getNumCollisionObjects(), 3);
        // Left pending: one held by its record, one in the tree with a listener.
        scene->buildEntity(makeModel<VxModelEntityLabel>("dynamic late"), nullptr, 0, true);
        // Both entities are still pending when the scene is replaced, so its teardown has to
        // release them as well.
        scene->buildEntity(makeModel<VxModelEntityLabel>("Listened"), scene->camera(), 0, false);
        // The scheduler's frame releases the scenes the controller retired.
        engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
    }
    VxNavigationController::installInstance(nullptr);
    // With the last scene closed, the game-wide record is the current one again.
    EXPECT_EQ(&currentScores(), &scoresFor(""));
    {
        engine::AutoreleasePool pool;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("objects left"), std::string::npos) << log;
    int deallocs = 0;
    // Each search starts one character after the last match, so every line is counted once. 100
    // means one destruction per round, that of the last scene included.
    for (std::size_t at = log.find("Scene 3D dealloc"); at != std::string::npos;
         at = log.find("Scene 3D dealloc", at + 1)) {
        ++deallocs;
    }
    EXPECT_EQ(deallocs, 100);
    // The Director lets go of the view before the test gives up the reference it got from new.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    view->release();
}
