/*
 * Runs a small game flow of two worlds and two interface screens and checks what a screen jump
 * object does in it. A contact reaches the jump either through a Box2D step or by a direct
 * beginContact() call, and in both cases it merely requests a state; the next update of the world
 * carries out the jump. A linked interface screen opens over the same world, while a linked world
 * replaces it. The tests call play() before they touch field, jump or hero, because SetUp()
 * prepares models and leaves these pointers null.
 */
#include "player/world2d/VxPObjectAssetScreenJump.h"

#include "VxScreenFlowFixture.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectScreenJump.h"
#include "models/resources/VxModelPolygon.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxScoreTable.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPScreenScene.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <memory>
#include <string>

using engine::Director;
using engine::Vec2;

namespace {

// The world "Field" run by the director as the game flow runs it: its
// node's "UI" leads to the "Hud" screen, its "Bonus" link to the "Bonus"
// screen and its "Sea" link to the world "Sea".
class VxPObjectAssetScreenJumpTest : public playertest::VxScreenFlowFixture {
protected:
    void SetUp() override
    {
        VxScreenFlowFixture::SetUp();
        VxPGameplaySettings::getInstance()->setGameSpeed(0.0f);
        // The navigator is a singleton, so screens and a world left by an earlier test are dropped
        // before new models are linked.
        VxScreenNavigator::getInstance()->reset();

        auto field = world("Field");
        hud = screenNode("Hud");
        field->attribute("UI")->connect(hud->attribute("Load"), true);
        link(field, "Bonus", screenNode("Bonus"));
        link(field, "Sea", world("Sea"));
        auto box = makeModel<VxModelPolygon>();
        box->setBox(engine::Size(20, 20), Vec2(), true);
        heroAsset = makeModel<VxModelAssetCharacter>("Runner");
        set<VxAttributeShape>(heroAsset, "Collision Shape", box);
    }
    std::shared_ptr<VxNodeScene> world(const std::string& key)
    {
        auto model = addNewModel<VxModelScreenScene>(key);
        set<VxAttributeString>(model, "Key", key);
        auto node = addNewModel<VxNodeScene>(key);
        node->addChild(model, true);
        return node;
    }

    // Runs the world "Field" and places a character and a screen jump in it.
    void play(const std::string& jumpName, const std::string& function, bool pause)
    {
        engine::AutoreleasePool pool;
        VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
        navigator->enterWorld("Field");
        engine::Scene* scene = navigator->runningScene();
        // A fatal assertion in a helper returns from the helper alone. The calling test would run
        // on with null pointers, which is why it asks HasFatalFailure() right after play().
        ASSERT_NE(scene, nullptr);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
        field = navigator->screenScene();
        ASSERT_NE(field, nullptr);
        // With gravity off, the dynamic bodies stay at y = 300 and contact depends on horizontal
        // movement alone.
        field->physicsWorld()->SetGravity(b2Vec2(0.0f, 0.0f));

        auto model = makeModel<VxModelObjectScreenJump>(jumpName);
        set<VxAttributeStringList>(model, "Function", function);
        set<VxAttributeBool>(model, "Pause Current World", pause);
        jump = dynamic_cast<VxPObjectAssetScreenJump*>(field->createObjectFromModel(model, nullptr, Vec2(300, 300), 0));
        ASSERT_NE(jump, nullptr);
        auto placed = makeModel<VxModelObjectAssetCharacter>("Hero");
        placed->setAsset(heroAsset);
        hero = dynamic_cast<VxPObjectAssetCharacter*>(field->createObjectFromModel(placed, nullptr, Vec2(100, 300), 0));
        ASSERT_NE(hero, nullptr);
    }
    void frame()
    {
        engine::AutoreleasePool pool;
        field->update(1.0f / 60.0f);
    }

    std::shared_ptr<VxNodeUI> hud;
    std::shared_ptr<VxModelAssetCharacter> heroAsset;
    // Set by play() and not retained here; the pointers are valid as long as the world keeps the
    // objects.
    VxPScreenScene* field = nullptr;
    VxPObjectAssetScreenJump* jump = nullptr;
    VxPObjectAssetCharacter* hero = nullptr;
};

} // namespace

TEST_F(VxPObjectAssetScreenJumpTest, ACharacterTouchingItOpensTheScreenOfItsNameOverThePausedWorld)
{
    play("Bonus", "kScreenJump", true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(jump->objectType(), VxPObject::kTypeLogic);
    EXPECT_EQ(jump->collisionType(), 1);
    ASSERT_NE(jump->getBody(), nullptr);
    EXPECT_EQ(jump->getBody()->GetType(), b2_dynamicBody);
    EXPECT_TRUE(jump->getBody()->GetFixtureList()->IsSensor());

    // The character reaches it through the physics step; the contact only
    // asks for state 1, whose update in the same frame jumps.
    for (int i = 0; i < 100 && !field->isPaused(); ++i) {
        // Physics units are 0.05 of a point: y = 300 becomes 15, and at i = 40 x is (100 + 200) *
        // 0.05 = 15, the centre of the jump. The 100 turns therefore leave ample room.
        hero->getBody()->SetTransform(b2Vec2((100.0f + i * 5.0f) * 0.05f, 15.0f), 0.0f);
        frame();
    }
    EXPECT_TRUE(field->isPaused());
    EXPECT_EQ(jump->state(), VxPObject::kStateActive);
    EXPECT_EQ(VxScreenNavigator::getInstance()->currentScreenName(), "Bonus");
    ASSERT_NE(field->getUiScreen(), nullptr);
    ASSERT_NE(field->getUiScreen()->model(), nullptr);
    EXPECT_EQ(field->getUiScreen()->model()->name(), "Bonus");
    // The same world object is still current, so "Bonus" was laid over it and did not replace it.
    EXPECT_EQ(VxScreenNavigator::getInstance()->screenScene(), field);

    // Resumed, the jump is ready again at its next update.
    field->setPaused(false);
    frame();
    EXPECT_EQ(jump->state(), VxPObject::kStateIdle);
}

// Feeds the contact in directly and steps two frames. The first turns the pending active state
// into the current one, jumps and leaves idle pending; the second makes the jump idle with nothing
// pending, ready for another contact.
TEST_F(VxPObjectAssetScreenJumpTest, WithoutPauseTheWorldRunsOnAndTheJumpIsReadyAgain)
{
    play("Bonus", "kScreenJump", false);
    ASSERT_FALSE(HasFatalFailure());
    jump->beginContact(hero, nullptr, 1);
    EXPECT_EQ(jump->pendingState(), VxPObject::kStateActive);
    frame();
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(VxScreenNavigator::getInstance()->currentScreenName(), "Bonus");
    EXPECT_EQ(jump->state(), VxPObject::kStateActive);
    EXPECT_EQ(jump->pendingState(), VxPObject::kStateIdle);
    frame();
    EXPECT_EQ(jump->state(), VxPObject::kStateIdle);
    EXPECT_EQ(jump->pendingState(), VxPObject::kNoPendingState);
}

// No frame runs in this test, so a contact accepted by mistake would stay visible as a pending
// state; one check after all the refused contacts is enough.
TEST_F(VxPObjectAssetScreenJumpTest, OnlyALivePlayerCharacterSetsItOff)
{
    play("Bonus", "kScreenJump", true);
    ASSERT_FALSE(HasFatalFailure());
    auto* unit = new VxPObjectAsset(makeModel<VxModelObjectAsset>());
    unit->setObjectType(VxPObject::kTypeCharacter); // an actor-like object is no player character
    jump->beginContact(unit, nullptr, 1);
    jump->beginContact(nullptr, nullptr, 1);
    unit->release();
    for (std::int32_t state : {VxPObject::kStateDying, VxPObject::kStateRemoved}) {
        // The qualified call uses the base class version even where the character class overrides
        // setState(), so the state is set without the character's own handling.
        hero->VxPObject::setState(state);
        jump->beginContact(hero, nullptr, 1);
    }
    EXPECT_EQ(jump->pendingState(), VxPObject::kNoPendingState);
    hero->VxPObject::setState(VxPObject::kStateJump);
    jump->beginContact(hero, nullptr, 1);
    EXPECT_EQ(jump->pendingState(), VxPObject::kStateActive);
}

TEST_F(VxPObjectAssetScreenJumpTest, ANameThatIsNoScreenChangesTheWorldInTheFunctionsMode)
{
    // The jump's load mode: 0 ("kStartCheckpointJump") restores the
    // game-wide points from their snapshot (0 without one), 1 keeps them.
    for (const char* function : {"kStartCheckpointJump", "kScreenJump"}) {
        SCOPED_TRACE(function);
        play("Sea", function, false);
        ASSERT_FALSE(HasFatalFailure());
        // Seven points and no snapshot make the two modes differ: the checkpoint jump has nothing
        // to restore and ends at 0, the screen jump still shows 7.
        scoresFor("").points.current = 7;
        scoresFor("").points.snapshot.reset();
        jump->beginContact(hero, nullptr, 1);
        frame();
        VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
        EXPECT_EQ(navigator->worldName(), "Sea");
        ASSERT_NE(navigator->screenScene(), nullptr);
        EXPECT_NE(navigator->screenScene(), field);
        EXPECT_EQ(scoresFor("").points.current, function == std::string("kScreenJump") ? 7 : 0);
        Director::getInstance()->mainLoop();
        // Both functions run in one test, so navigator and scores go back to their starting point
        // before the next round.
        VxScreenNavigator::getInstance()->reset();
        scoreTable.clear();
    }
}

TEST_F(VxPObjectAssetScreenJumpTest, AJumpWaitsForTheInterfaceScreensCloseAnimationAndIsIgnoredMeanwhile)
{
    // Set on the model before play() opens the world, so that the "Hud" shown there already has a
    // closing time to wait for.
    set<VxAttributeInt>(hud->screen(), "Close Animation Frames", 3);
    play("Bonus", "kScreenJump", true);
    ASSERT_FALSE(HasFatalFailure());
    VxPScreenUi* hudLayer = field->getUiScreen();
    ASSERT_NE(hudLayer, nullptr);
    field->jumpToScreen("Bonus", true, 1, true);
    EXPECT_EQ(hudLayer->phase(), 2);
    field->jumpToScreen("Sea", false, 1, true); // ignored while the hud closes
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(VxScreenNavigator::getInstance()->currentScreenName(), "Hud");
    // One scheduler step of 0.2 seconds is enough to finish the three closing frames; the jump
    // that was held back then goes through.
    Director::getInstance()->getScheduler()->update(0.2f);
    EXPECT_TRUE(field->isPaused());
    EXPECT_EQ(VxScreenNavigator::getInstance()->currentScreenName(), "Bonus");
    // Still "Field": the request for "Sea" was dropped, not queued behind the first.
    EXPECT_EQ(VxScreenNavigator::getInstance()->worldName(), "Field");
}
