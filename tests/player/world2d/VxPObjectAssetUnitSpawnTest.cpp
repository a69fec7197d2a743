/*
 * Drives a spawning unit by hand inside a running scene and counts the copies that appear as
 * children of the game field. The fixture builds the world model, runs a screen for one director
 * loop, and hands out a template unit that is already active. A test then presses or releases the
 * action through the screen's input controller and calls the unit's update itself, so time passes
 * for the timer in steps the test chooses. Input only takes effect in the following update, so a
 * press has to come before the update that should show its copy.
 */
#include "player/world2d/VxPObjectAssetUnit.h"

#include "../VxSettingsFixture.h"
#include "../VxWindowFixture.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/input/VxPInputController.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPScreenScene.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Vec2;

namespace {

// A spawning unit in a running 2D world "Field", measured against a
// 1136 × 640 window.
class VxPObjectAssetUnitSpawnTest : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    // The order matters: the world model and its key exist before the navigator is reset to
    // "Field", and the navigator is set before the screen is created.
    void SetUp() override
    {
        VxWindowFixture::SetUp();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxScreenNavigator::getInstance()->reset();
        auto world = addNewModel<VxModelScreenScene>("Field");
        boundAttribute<VxAttributeString>(*world, "Key")->setValue("Field", true);

        // The pool ends with SetUp, so the screen must have an owner by then: it is a child of the
        // scene, and the scene has been handed to the director.
        engine::AutoreleasePool pool;
        VxScreenNavigator::getInstance()->resetFrom("Field");
        m_screen = VxPScreenScene::create();
        ASSERT_NE(m_screen, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_screen, 0, 0);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
        // Set last, so that a failed assertion above leaves it false and TearDown does not end a
        // director that never ran the scene.
        m_running = true;
    }
    void TearDown() override
    {
        if (m_running) {
            Director::getInstance()->end();
            Director::getInstance()->mainLoop();
        }
        // The receiver lists are shared by the whole process, so a spawner registered here must
        // not be left for the next test.
        inputReceivers.clear();
        VxScreenNavigator::getInstance()->reset();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxWindowFixture::TearDown();
    }

    // A spawner unit of the action with a rate of 0.25 s on the game field.
    VxPObjectAssetUnit* spawner(const std::string& action)
    {
        auto shape = makeModel<VxModelPolygon>();
        shape->setBox(engine::Size(20.0f, 20.0f), Vec2(), true);
        auto asset = makeModel<VxModelAssetObstacle>();
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(shape, true);
        // A unit without an idle animation gets no body and refuses to activate, so even an empty
        // one is needed.
        asset->setIdleAnimation(makeModel<VxModelAnimation>());
        auto model = makeModel<VxModelObjectAssetUnit>();
        model->setAsset(asset);
        model->setMovementType("kMovementLinear");
        model->setCollisionType("kCharacterCollision");
        model->setPosition(Vec2(300.0f, 200.0f));
        model->setSpawning(true);
        model->setSpawnAction(action);
        model->setSpawnInterval(0.25f);
        // The new unit starts with one reference of ours. The screen takes its own in addObject,
        // so release leaves the screen as owner and the returned pointer is only borrowed.
        auto* unit = new VxPObjectAssetUnit(model);
        unit->setSpawner(true);
        m_screen->addObject(unit, nullptr);
        unit->release();
        unit->activate();
        return unit;
    }
    // Counts neither the spawner, which is a unit without the copy bit, nor other nodes, for which
    // the cast gives null.
    std::vector<VxPObjectAssetUnit*> copies() const
    {
        std::vector<VxPObjectAssetUnit*> found;
        for (engine::Node* child : m_screen->getGameField()->getChildren()) {
            auto* unit = dynamic_cast<VxPObjectAssetUnit*>(child);
            if (unit && (unit->objectType() & VxPObject::kTypeSpawnedCopy))
                found.push_back(unit);
        }
        return found;
    }
    // The number of copies after each update of dt.
    std::vector<std::size_t> run(VxPObjectAssetUnit* unit, int updates, float dt)
    {
        // The entries are running totals, not new copies per update: {1, 1, 1, 2} means one copy
        // in the first update and one in the fourth.
        std::vector<std::size_t> counts;
        for (int i = 0; i < updates; ++i) {
            unit->update(dt);
            counts.push_back(copies().size());
        }
        return counts;
    }
    // Code 8 is the one under which both shooting kinds register as receivers.
    void action(bool pressed)
    {
        if (pressed)
            m_screen->inputController()->actionPressed(8, nullptr);
        else
            m_screen->inputController()->actionReleased(8, nullptr);
    }

    VxPScreenScene* m_screen = nullptr;
    bool m_running = false;
};

} // namespace

TEST_F(VxPObjectAssetUnitSpawnTest, ShootingSpawnsAtEachPressAndThenAtTheRateWhileHeld)
{
    VxPObjectAssetUnit* unit = spawner("kShootingSpawning");
    EXPECT_EQ(run(unit, 2, 0.1f), (std::vector<std::size_t>{0, 0}));
    // The first update after the press makes a copy and starts the wait. The next three bring it
    // to 0.1, 0.2 and 0.3 s, and only the last passes 0.25 s.
    action(true);
    // At once, then every 0.25 s (in steps of 0.1 s).
    EXPECT_EQ(run(unit, 4, 0.1f), (std::vector<std::size_t>{1, 1, 1, 2}));
    action(false);
    EXPECT_EQ(run(unit, 1, 0.1f), (std::vector<std::size_t>{2}));
    // Only two updates, 0.2 s, have run since the second copy, yet a new one comes at once: for
    // this kind a new press does not wait for the rate.
    action(true);
    EXPECT_EQ(run(unit, 1, 0.1f), (std::vector<std::size_t>{3}));

    // All copies come from the same model, so the first will do. Its position is the spawner's
    // plus the model's: 300 + 300 and 200 + 200.
    VxPObjectAssetUnit* copy = copies().front();
    EXPECT_FALSE(copy->isSpawner());
    EXPECT_TRUE(copy->isActivated());
    EXPECT_EQ(copy->objectType(), VxPObject::kTypeUnit | VxPObject::kTypeSpawnedCopy);
    EXPECT_EQ(copy->getParent(), m_screen->getGameField());
    EXPECT_NE(copy->getBody(), nullptr);
    // The copy's model position counts from the spawner.
    EXPECT_EQ(copy->getPosition(), Vec2(600.0f, 400.0f));
    // Hiding a copy removes it inside the call, with no update between.
    copy->setVisible(false);
    EXPECT_EQ(copy->state(), VxPObject::kStateRemoved);
}

TEST_F(VxPObjectAssetUnitSpawnTest, NonResetShootingKeepsTheTimerBetweenPresses)
{
    VxPObjectAssetUnit* unit = spawner("kNonResetShootingSpawning");
    action(true);
    EXPECT_EQ(run(unit, 1, 0.1f), (std::vector<std::size_t>{1}));
    // After the first copy the wait reaches 0.1, 0.2 and 0.3 s over the next three updates, so the
    // second copy comes in the third. A timer reset by the press would give 2 at once.
    action(false);
    action(true);
    // The rate still runs: no copy at the second press.
    EXPECT_EQ(run(unit, 3, 0.1f), (std::vector<std::size_t>{1, 1, 2}));
}

TEST_F(VxPObjectAssetUnitSpawnTest, NothingSpawnsInsideThePhysicsStepAndTheNextUpdateTriesAgain)
{
    VxPObjectAssetUnit* unit = spawner("kPermanentSpawning");
    // This kind spawns without any input.
    EXPECT_TRUE(unit->isSpawning());
    // A contact inside the step asks for a copy.
    struct SpawningListener : b2ContactListener {
        VxPObjectAssetUnit* unit = nullptr;
        bool asked = false;
        // Box2D calls this while the world is locked, when no body may be created, so the spawn
        // has to be refused.
        void BeginContact(b2Contact*) override
        {
            asked = true;
            unit->spawn();
        }
    } listener;
    listener.unit = unit;
    b2World* world = m_screen->physicsWorld();
    world->SetContactListener(&listener);
    b2PolygonShape shape;
    shape.SetAsBox(1.0f, 1.0f);
    // Both boxes start at the origin and overlap, so the first step reports a contact. Box2D
    // clones the shape, which lets one serve both.
    for (int i = 0; i < 2; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        world->CreateBody(&def)->CreateFixture(&shape, 1.0f);
    }
    world->Step(1.0f / 60.0f, 8, 3);
    // The listener is a local object and the world holds only a pointer to it.
    world->SetContactListener(nullptr);
    EXPECT_TRUE(listener.asked);
    EXPECT_TRUE(copies().empty());
    // A refused spawn leaves the timer at zero, so the next update spawns at once instead of
    // waiting 0.25 s.
    EXPECT_FLOAT_EQ(unit->spawnTimer(), 0.0f);

    EXPECT_EQ(run(unit, 1, 0.1f), (std::vector<std::size_t>{1}));
}
