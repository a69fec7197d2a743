/*
 * Runs short script expressions against a live 3D scene and compares the printed value or error
 * line, and the way the script ended, with what is expected. A table row holds the expression, the
 * expected text, an outcome when it is not a plain result, and script to run beforehand. Rows of
 * one test share one scene, so what an earlier row sets is what a later row reads. Between tables
 * the tests work on the native scene directly, either to arrange a state that scripts then see or
 * to confirm that a script call reached it. Native objects get into scripts through define(),
 * which publishes their script twin as a global.
 */
#include "bindings/VxJsScene.h"

#include "ScriptPlacedSceneFixture.h"
#include "core/VxModelController.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/screens/VxModelScene.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/path/VxScenePath.h"
#include "support/ScriptCallTable.h"
#include "support/VxModelSupport.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <memory>

// A twin is a script object that holds a native pointer without keeping the native side alive. The
// test follows it from a live scene to a gone one, where nativeOf() has to answer null instead of
// a stale pointer.
TEST_F(ScriptHostTest, A3DSceneHasATwinOfClassSceneWhileItLives)
{
    bool ok = false;
    EXPECT_EQ(run("log(typeof Scene);", &ok), "JS Log: function \n");
    EXPECT_TRUE(ok);
    EXPECT_STREQ(VxJsScene::jsClass()->name, "Scene");

    // Objects made outside a running script belong to the realm the context is in, so the host's
    // global is entered for the rest of the test.
    JSAutoRealm realm(cx(), host()->global());
    auto* scene = new VxScreenScene3D(std::make_shared<VxModelScene>("Twin"));
    // The root keeps the twin from being collected once the scene lets go of it, so the last check
    // still reads a valid script object.
    JS::RootedObject twin(cx(), scene->jsObject());
    ASSERT_TRUE(twin);
    EXPECT_EQ(JS::GetClass(twin), VxJsScene::jsClass());
    EXPECT_EQ(VxJsScene::nativeOf(twin), scene);
    // The scene was given to no other owner here, so this drops the reference that came with new
    // and ends it. The twin outlives it and must have been emptied on the way.
    scene->release();
    EXPECT_EQ(VxJsScene::nativeOf(twin), nullptr);
}

// Three ways of refusing a call are told apart. Text starting with "Error: " goes with kEnded, a
// bare message with kWentOn, and kEndedSilent goes with no text at all. A change to a binding that
// swaps one way for another fails here even if the wording stays.
TEST_F(SceneFunctions, FindCreateAndControlTheScene)
{
    // The order of the rows matters: those that count or index entities stand before the ones that
    // clone and create, and each setter's row is followed by rows that may still see its value.
    check({
        {"scene.find('Nobody')", "[]"},
        {"scene.findFirst('Nobody')", "null"},
        {"scene.find('Crate')", "[Entity{}, Entity{}]"},
        {"scene.findFirst('Ball') === scene.entities()[2]", "true"},
        {"scene.find()", "Expecting 1 argument - string name", kWentOn},
        {"scene.entities().length", "3"},
        {"scene.entities(1)", "Error: expecting 0 arguments", kEnded},
        {"scene.characters(1)", "undefined"},
        {"scene.characters()", "[]"},
        {"scene.speed()", "2", ScriptOutcome::kResult, "scene.setSpeed(2);"},
        {"scene.setSpeed()", "Error: expecting 1 argument - Speed", kEnded},
        {"scene.speed(1)", "Error: expecting 0 argument", kEnded},
        {"scene.clone(scene.findFirst('Ball'))", "Entity{}"},
        {"scene.clone(5)", "Error: argument 1 is not an Entity", kEnded},
        {"scene.clone(1, 2, 3)", "expecting 1 or 2 arguments - entity and optional parent", kWentOn},
        {"scene.create('Barrel 64', scene.findFirst('Ball'))", "Entity{}"},
        {"scene.createGlobal('Nobody')", "null"},
        {"scene.create(null)", "Error: asset cannot be null", kEnded},
        {"scene.create({})", "Error: argument 1 is not an Asset Model", kEnded},
        {"scene.create()", "expecting 1 or 2 arguments - Name of asset that can be created and optional parent",
         kWentOn},
        {"scene.createLinker(1)", "expecting 0 arguments", kWentOn},
        {"scene.createLinker() instanceof Linker", "true"},
        {"scene.camera(1)", "undefined"},
        {"scene.physicsWorld() === scene.physicsWorld() && scene.physicsWorld() !== null", "true"},
        {"scene.addLevel()",
         "expecting 1 argument - Name of Level Section (optinal second argument for level Schedule)", kWentOn},
        {"scene.purgeLevel(1)", "undefined"},
        {"scene.addChild()", "Error: expecting 1 arguments - child", kEnded},
        {"scene.addChild(null)", "", kEndedSilent},
        {"scene.pushNavigation()", "expecting 1 argument - Name of Level Section ", kWentOn},
        {"scene.screenToWorld(1)", "expecting 2 arguments - x, y", kWentOn},
        {"scene.worldToScreen(1, 2)", "Error: expecting 3 arguments - x,y,z", kEnded},
        {"scene.path(1)", "", kEndedSilent},
        {"[p instanceof ScenePath, p !== scene.path(), typeof p.pathPosition()]", "[true, true, \"number\"]",
         ScriptOutcome::kResult, "var p = scene.path();"},
        {"scene.shadowsEnabled()", "false", ScriptOutcome::kResult, "scene.setShadowsEnabled(false);"},
        {"scene.shadowsEnabled(1)", "expecting 0 argument", kWentOn},
        {"scene.setShadowsEnabled()", "expecting 1 argument - on or off", kWentOn},
        {"scene.restart(1)", "undefined"},
        {"scene.gravity()", "JSVec3{x: 0, y: -5, z: 1}", ScriptOutcome::kResult, "scene.setGravity(0, -5, 1);"},
        {"scene.setGravity(NaN, 0, 0)", "Error: argument 1 is not a finite number", kEnded},
        {"scene.setGravity(1)", "Error: expecting 3 arguments - x,y,z ", kEnded},
        {"scene.gravity(1)", "Error: expecting 0 arguments", kEnded},
        {"scene.setBackgroundColor(255, 0, 51)", "undefined"},
        {"scene.setBackgroundColor(1)", "Error: expecting 3 arguments, RGB", kEnded},
        {"scene.name()", "\"Level 64\""},
        {"scene.name(1)", "Error: expecting 0 arguments", kEnded},
        {"scene.rayTest({x: 0}, {x: 10})", "[]"},
        {"scene.rayTest(1)", "Error: expecting 2 arguments - to and from", kEnded},
        {"scene.isPaused()", "true", ScriptOutcome::kResult, "scene.setPause(true);"},
        {"scene.isPaused()", "false", ScriptOutcome::kResult, "scene.setPause(false);"},
        {"scene.setPause()", "Error: expecting 1 argument - bool", kEnded},
        {"scene.isPaused(1)", "Error: expecting 0 arguments", kEnded},
    });
    // The table turned shadows off and then called the setter with no argument, which logged a
    // line. The flag is still off, so the refused call changed nothing.
    EXPECT_FALSE(scene_->shadowsEnabled());
    // Scripts give colours from 0 to 255 and the scene keeps them from 0 to 1: 51 / 255 = 0.2 and
    // 255 / 255 = 1. The tolerance is for 0.2, which a float cannot hold exactly. The later call
    // with one argument left the colour alone.
    EXPECT_NEAR(scene_->backgroundColor().b, 0.2f, 1e-6f);
    EXPECT_EQ(scene_->backgroundColor().r, 1.0f);
}

TEST_F(SceneFunctions, FindLeavesLinkersOut)
{
    // A linker whose model has an asset's name: the scene's own search finds it, scripts do not.
    VxEntityCc* linker = nullptr;
    captureLog([&] { linker = scene_->createLinker(); });
    ASSERT_NE(linker, nullptr);
    linker->model()->setName("Crate");
    // This is what gives the script rows their meaning: the native search counts two crates and
    // the linker, 3 in all, so a script result of 2 shows that one was filtered out. The indexOf
    // row then proves it was the linker.
    ASSERT_EQ(scene_->findEntities("Crate").size(), 3u);
    define("linker", linker->jsObject());
    check({
        {"scene.find('Crate').length", "2"},
        {"scene.find('Crate').indexOf(linker)", "-1"},
        {"scene.findFirst('Crate') === linker", "false"},
        {"scene.findFirst('Crate') instanceof Entity", "true"},
    });
    // Now the linker is the sole candidate. An empty list and null show that scripts do not fall
    // back to a linker when nothing else matches.
    linker->model()->setName("Pivot");
    check({{"scene.find('Pivot')", "[]"}, {"scene.findFirst('Pivot')", "null"}});
}

// Reparenting has to recompute the child's local transform so that its world transform stays put.
// The second half checks that a twin whose entity is gone is refused as an argument.
TEST_F(SceneFunctions, AddChildKeepsTheWorldPlaceAndGoneEntitiesAreRefused)
{
    VxEntityCc* crate = scene_->findEntities("Crate").front();
    VxEntityCc* ball = scene_->findEntities("Ball").front();
    // The parent needs an offset and a scale, or keeping the local transform would pass as well.
    // With an unturned crate, the ball's local (1, 0, 0) lands at (1 + 2 * 1, 2, 3) = (3, 2, 3),
    // at twice its size.
    crate->setPosition3D(engine::Vec3(1, 2, 3));
    crate->setScale(2.0f);
    captureLog([&] {
        // Leaving the old parent drops that parent's reference. The extra one carries the ball
        // across until the crate holds it, and is given back afterwards.
        ball->retain();
        ball->removeFromParent();
        crate->addChild(ball);
        ball->release();
    });
    ball->setPosition3D(engine::Vec3(1, 0, 0));
    const engine::Mat4 before = ball->getNodeToWorldTransform();
    check({{"scene.addChild(scene.findFirst('Ball'))", "undefined"}});
    EXPECT_EQ(ball->getParent(), scene_);
    const engine::Mat4 after = ball->getNodeToWorldTransform();
    // All sixteen elements are compared, so rotation and scale must survive too, not just the
    // position. The tolerance covers the rounding of undoing one parent transform and applying
    // another.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(after.m[i], before.m[i], 1e-4f) << i;
    }

    // The twin is published while the crate lives, since a gone entity could no longer supply one.
    define("doomed", crate->jsObject());
    captureLog([&] {
        // Removal alone may leave references behind, so a zero-length update lets the scene settle
        // without time passing, and clearing the pool drops what was autoreleased.
        scene_->removeEntity(crate, true);
        scene_->update(0.0f);
        pool_.clear();
    });
    check({
        {"scene.create('Barrel 64', doomed)", "Error: null reference", kEnded},
        {"scene.clone(doomed)", "", kEndedSilent},
        {"scene.addChild(doomed)", "", kEndedSilent},
    });
}

// Each score exists twice, in the scene and in a global record, with a current, a total and a best
// value. The rows show which of these each call touches and where the values stop.
TEST_F(SceneFunctions, ScoresChangeTheSceneAndTheGlobalRecordWithinRange)
{
    // One expression reads the six values together, scene first and global record second, so a row
    // also catches a change to a value that should have stayed.
    const std::string points = "[scene.currentPoints(), scene.totalPoints(), scene.bestPoints(), "
                               "scene.currentGlobalPoints(), scene.totalGlobalPoints(), scene.bestGlobalPoints()]";
    // Values carry over from row to row. Adding 5 twice gives 10 throughout; setting 3 changes the
    // current values alone; adding -5 stops current at 0 instead of -2 and takes total from 10 to
    // 5; taking 15 off the total stops at 0. Best stays 10 through all this. Later, resetPoints()
    // clears just the scene's current value, with true also its total and best, and the global
    // record waits for its own reset.
    check({
        {points, "[10, 10, 10, 10, 10, 10]", ScriptOutcome::kResult, "scene.addScorePoint(5); scene.addScorePoint(5);"},
        {points, "[3, 10, 10, 3, 10, 10]", ScriptOutcome::kResult, "scene.setScorePoint(3);"},
        {points, "[0, 5, 10, 0, 5, 10]", ScriptOutcome::kResult, "scene.addScorePoint(-5);"},
        {points, "[0, 0, 10, 0, 0, 10]", ScriptOutcome::kResult, "scene.decreaseTotalPoints(15);"},
        {"scene.decreaseCurrentPoints(0)", "Error: amount must be greater than 0", kEnded},
        {"scene.decreaseTotalPoints(-1)", "amount must be greater than 0", kWentOn},
        {"scene.decreaseCoins(0)", "amount must be greater than 0", kWentOn},
        {points, "[0, 0, 10, 0, 0, 10]", ScriptOutcome::kResult, "scene.decreaseCurrentPoints(0.5);"},
        {"scene.totalPoints(1)", "expecting 1 arguments", kWentOn},
        {"scene.currentPoints(1)", "expecting 0 argumentы", kWentOn},
        {"scene.addScorePoint()", "expecting 1 argument - amount ", kWentOn},
        {"scene.resetPoints(1, 2)", "expecting 0 or 1 argument - bool:optional", kWentOn},
        {"[scene.totalCoins(), scene.coins(), scene.currentGlobalCoins()].every(v => v === 2147483647)", "true",
         ScriptOutcome::kResult, "scene.addScoreCoin(2147483647); scene.addScoreCoin(2147483647);"},
        {points, "[0, 4, 10, 4, 4, 10]", ScriptOutcome::kResult, "scene.addScorePoint(4); scene.resetPoints();"},
        {points, "[0, 0, 0, 4, 4, 10]", ScriptOutcome::kResult, "scene.resetPoints(true);"},
        {points, "[0, 0, 0, 0, 0, 0]", ScriptOutcome::kResult, "scene.resetGlobalPoints(true);"},
        {"[scene.currentCoins(), scene.totalGlobalCoins() === 2147483647]", "[0, true]", ScriptOutcome::kResult,
         "scene.resetCoins(false);"},
        {"scene.bestGlobalCoins()", "0", ScriptOutcome::kResult, "scene.resetGlobalCoins(true);"},
    });
    // The record is found by the scene's name. The last row read only the best coins, so this
    // confirms that the total was cleared with them.
    EXPECT_EQ(scoresFor("Level 64").coins.total, 0);
    EXPECT_TRUE(scoresFor("Level 64").points.snapshot.has_value());
}

// One add of 5 must show as 5 in the global record; 10 would mean it was booked twice. After the
// release, global getters still answer because they read the record, while calls that need the
// scene report a null reference.
TEST_F(SceneFunctions, AnUnnamedSceneCountsOnceAndGlobalGettersOutliveTheScene)
{
    auto* unnamed = new VxScreenScene3D(makeModel<VxModelScene>(""));
    define("unnamed", unnamed->jsObject());
    check({{"unnamed.currentGlobalPoints()", "5", ScriptOutcome::kResult, "unnamed.addScorePoint(5);"}});
    captureLog([&] { unnamed->release(); });
    check({
        {"unnamed.totalGlobalPoints()", "5"},
        {"unnamed.totalPoints()", "Error: null reference", kEnded},
        {"unnamed.addScorePoint(1)", "Error: null reference", kEnded},
    });
}

// 3 - 5 gives 0 and not -2, for the current value and the total alike. Adding the largest int32
// twice would overflow a plain sum, so the add has to stop at the limit, and best follows current
// up to it.
TEST(ScoreGroup, IntegerAddsSaturateWithinZeroAndTheLargestInt32)
{
    VxScoreGroup<std::int32_t> group;
    group.add(3);
    group.add(-5);
    EXPECT_EQ(group.current, 0);
    EXPECT_EQ(group.total, 0);
    group.add(2147483647);
    group.add(2147483647);
    EXPECT_EQ(group.current, 2147483647);
    EXPECT_EQ(group.best, 2147483647);
}

// Follows sections from the script call to the path: laid at once, put on the schedule, or
// ignored, and finally purged from the front.
TEST_F(PlacedSceneFunctions, LevelSectionsAreAddedPurgedAndNamed)
{
    VxScenePath* path = scene_->scenePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->sections().size(), 1u);
    define("crate", scene_->findEntities("Crate")[0]->jsObject());
    check({
        {"scene.findFirst('Post').levelName()", "\"A\""},
        {"crate.levelName()", "\"\""},
        {"scene.findFirst('Sign')", "null"},
    });
    // Laid at once, scheduled (the flag is on when left out), unknown.
    EXPECT_EQ(runLoneComponent("function update() {\nscene.addLevel('B', false); scene.addLevel('A');"
                               " scene.addLevel('Nobody', false);\n}"),
              "adding level section withID: " + std::to_string(sectionB_->id()) + " (distance:500.000000)\n");
    // One section was there and 'B' made it 2. 'A', with its flag left out, went to the schedule
    // instead, and the unknown name shows up in neither list nor in the log.
    ASSERT_EQ(path->sections().size(), 2u);
    EXPECT_EQ(path->scheduled().size(), 1u);
    captureLog([this] { scene_->update(0.0f); });
    check({{"scene.findFirst('Sign').levelName()", "\"B\""}});
    // The update may have laid the scheduled section too, so the count is taken afresh here, not
    // assumed to be 2.
    const std::size_t laid = path->sections().size();
    check({{"scene.purgeLevel()", "undefined"}});
    // One section went, and it was the oldest: 'A' stood first before, and now 'B' does.
    ASSERT_EQ(path->sections().size(), laid - 1);
    EXPECT_EQ(path->sections()[0].model->name(), "B");
}

TEST_F(PlacedSceneFunctions, RaysHitInListOrderAndScreenPointsComeBack)
{
    // Both crates share a name, so they are told apart by their place in the entity list, which is
    // also the order the hits are expected in.
    define("crate", scene_->findEntities("Crate")[0]->jsObject());
    define("other", scene_->findEntities("Crate")[1]->jsObject());
    // Script source put in front of a row's preparation. It turns a vector into an array rounded
    // to three decimals, so float noise in a hit point does not break the text comparison.
    const std::string round = "var r = v => [v.x, v.y, v.z].map(n => Math.round(n * 1000) / 1000);";
    // The ray runs along z at x = 1, so it meets the crates at z = -10 and z = -5; cut off at z =
    // -7, it reaches just the nearer one. The screen points go to the world and back within half a
    // unit. A mapping mirrored both ways would pass that too, so the last row pins the sign of x.
    check({
        // The farther crate comes first, as the entity list has it.
        {"scene.rayTest({x: 1, y: 0, z: 0}, {x: 1, y: 0, z: -20})"
         ".map(h => [h.entity === crate, h.entity === other, r(h.hitPoint)])",
         "[[true, false, [1, 0, -10]], [false, true, [1, 0, -5]]]", ScriptOutcome::kResult,
         round + " crate.setPosition(0, 0, -10); other.setPosition(0, 0, -5);"},
        // The ray ends before the farther crate.
        {"scene.rayTest({x: 1, y: 0, z: 0}, {x: 1, y: 0, z: -7}).map(h => h.entity === other)", "[true]"},
        {"[[568, 320], [700, 400], [100, 100], [1000, 500]].map(p => {"
         " var w = scene.screenToWorld(p[0], p[1]); var s = scene.worldToScreen(w.x, w.y, w.z);"
         " return Math.abs(s.x - p[0]) < 0.5 && Math.abs(s.y - p[1]) < 0.5; })",
         "[true, true, true, true]"},
        {"scene.screenToWorld(700, 400).x > 0", "true"},
    });
}
