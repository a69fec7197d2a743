/*
 * Checks how units take their kinds from a model, wake, collide, die, spawn and apply pending
 * changes, using real Box2D bodies but no screen. Helpers build the asset and the unit model, and
 * the fixture then turns the model into a node on a bare field with a body in its own world. Most
 * body changes are deferred: activation or a state change only marks them, and the next update
 * carries them out, which is why many tests call update with zero time. Node positions are in
 * pixels and body positions in world units, at 20 pixels to one unit.
 */
#include "player/world2d/VxPObjectAssetUnit.h"

#include "VxWorldSettingsFixture.h"
#include "core/VxDictionaryForm.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/__Dictionary.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/components/VxModelComponentWakeup.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "player/input/VxPInputController.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPContactListener.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetActor.h"
#include "player/world2d/VxPObjectAssetUnitActor.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

// The draw that nextSignedUnit maps onto 1, -1 and 0.
constexpr int kPlusOne = 32767;
// The lowest draw gives -1 and the highest, 32767, gives 1, so a test can push a varied value to
// either end of its range.
constexpr int kMinusOne = 0;

// Units and plain asset objects in a real physics world with the contact
// listener, measured against a 1136 × 640 window.
class VxPObjectAssetUnitTest : public playertest::VxWorldSettingsFixture {
protected:
    // The listener is attached before any body exists, so no contact is missed. Gravity pulls
    // towards negative y, which the one-way tests take as down.
    void SetUp() override
    {
        VxWorldSettingsFixture::SetUp();
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        m_world->SetContactListener(&m_listener);
        m_field = new Node();
    }
    // The field goes first: it holds the units and objects, so they end while the world that made
    // their bodies still exists. The random source, the input controller and the receiver lists
    // are shared by the process and would otherwise carry over into the next test.
    void TearDown() override
    {
        m_field->release();
        m_world.reset();
        VxRandom::setSource({});
        VxPInputController::destroyInstance();
        inputReceivers.clear();
        VxWorldSettingsFixture::TearDown();
    }

    // A 40 px box, facing along the vector when it is not zero.
    static std::shared_ptr<VxModelPolygon> box(const Vec2& oneWay = Vec2())
    {
        auto polygon = makeModel<VxModelPolygon>();
        polygon->setBox(engine::Size(40.0f, 40.0f), Vec2(), true);
        if (oneWay != Vec2()) {
            // The vector goes in through the dictionary form as text: (0, 1) becomes
            // "{0.000000,1.000000}". The pool frees the dictionary at the end of this block.
            engine::AutoreleasePool pool;
            engine::__Dictionary* dictionary = engine::__Dictionary::create();
            putDictionaryText(dictionary, "oneWayCollisionVector",
                              "{" + std::to_string(oneWay.x) + "," + std::to_string(oneWay.y) + "}");
            polygon->initWithDictionary(dictionary);
        }
        return polygon;
    }
    // The default shape is built anew for each call, so assets do not share a polygon unless a
    // test passes the same one. The defeated flag decides whether a dying unit has an animation to
    // play or is removed at once.
    static std::shared_ptr<VxModelAssetObstacle> obstacle(const std::shared_ptr<VxModelPolygon>& shape = box(),
                                                          bool defeated = false)
    {
        auto asset = makeModel<VxModelAssetObstacle>();
        // The cast is not checked, so the attribute behind the name must really be of this class.
        // The same holds for the other attribute casts here.
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(shape, true);
        asset->setIdleAnimation(makeModel<VxModelAnimation>());
        if (defeated)
            static_cast<VxBaseAttributeModel<VxModelAnimation>*>(asset->attribute("Defeated Animation"))
                ->setValue(makeModel<VxModelAnimation>(), true);
        return asset;
    }
    static void setText(const std::shared_ptr<VxModel>& model, const char* name, const std::string& text)
    {
        static_cast<VxAttributeStringList*>(model->attribute(name))->setValue(text, true);
    }
    // A unit model of the asset with the kind texts given (empty: left).
    static std::shared_ptr<VxModelObjectAssetUnit> unitModel(const std::shared_ptr<VxModel>& asset,
                                                             const std::string& movement = "kMovementLinear",
                                                             const std::string& collision = "kCharacterCollision",
                                                             const std::string& destroy = "kDestroyNo")
    {
        auto model = makeModel<VxModelObjectAssetUnit>();
        model->setAsset(asset);
        model->setMovementType(movement);
        model->setCollisionType(collision);
        model->setDestroyType(destroy);
        return model;
    }
    // The component becomes a child of the unit model. Callers add it before they make the unit,
    // which takes its wake and sleep kinds from it.
    static std::shared_ptr<VxModelComponentWakeup> wakeup(const std::shared_ptr<VxModelObjectAssetUnit>& model,
                                                          const std::string& wake,
                                                          const std::string& sleep = "kNoSleep")
    {
        auto component = makeModel<VxModelComponentWakeup>();
        setText(component, "Wake Up", wake);
        setText(component, "Sleep", sleep);
        model->addChild(component, true);
        return component;
    }
    // A new unit on the game field (the field keeps it), with its body.
    VxPObjectAssetUnit* onField(const std::shared_ptr<VxModelObject>& model, const Vec2& position = Vec2())
    {
        auto* unit = new VxPObjectAssetUnit(model);
        // The position is set before initPhysics, so that the body starts where the node is.
        unit->setPosition(position);
        m_field->addChild(unit);
        unit->release();
        unit->setGameField(m_field);
        unit->initPhysics(m_world.get(), 1, 0);
        return unit;
    }
    // A plain asset object of the kind bits with a dynamic 40 px body.
    VxPObjectAsset* other(std::int32_t type, const Vec2& position, const Vec2& velocity = Vec2())
    {
        auto asset = makeModel<VxModelAsset>();
        static_cast<VxAttributeShape*>(asset->attribute("Collision Shape"))->setValue(box(), true);
        auto model = makeModel<VxModelObjectAsset>();
        model->setAsset(asset);
        model->setPosition(position);
        auto* object = new VxPObjectAsset(model);
        object->setObjectType(type);
        object->setCollisionType(1);
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        object->initPhysics(m_world.get(), 1, 0);
        // The type is set by hand because nothing activates this object. Only a dynamic body falls
        // under gravity and collides with the static body of a sleeping unit.
        object->getBody()->SetType(b2_dynamicBody);
        object->getBody()->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        return object;
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_world->Step(1.0f / 60.0f, 8, 3);
    }
    // Replaces the random source with a fixed list of draws, which lets a test prove the order in
    // which values are drawn. Once the list is used up, the middle draw 16383 follows, which
    // stands for no variation.
    static void drawsFrom(std::vector<int> draws, std::vector<int>* used = nullptr)
    {
        // The source outlives this call, so the list is held by shared pointer. Copies of the
        // function object then also take from the same list.
        auto queue = std::make_shared<std::vector<int>>(std::move(draws));
        VxRandom::setSource([queue, used]() {
            const int draw = queue->empty() ? 16383 : queue->front();
            if (!queue->empty())
                queue->erase(queue->begin());
            if (used)
                used->push_back(draw);
            return draw;
        });
    }

    std::unique_ptr<b2World> m_world;
    // The world keeps only a pointer to this listener, so TearDown drops the world while the
    // listener is still alive.
    VxPContactListener m_listener;
    // Holds one reference from SetUp to TearDown; through it the field owns the nodes added to it.
    Node* m_field = nullptr;
};

} // namespace

TEST_F(VxPObjectAssetUnitTest, SeededRunOfThreeUnitsDrawsInOrder)
{
    auto asset = obstacle();
    auto linear = unitModel(asset, "kMovementLinear");
    auto physics = unitModel(asset, "kMovementPhysics");
    // Both models get the base velocity (10, 20) with a spread of (1, 2), and the angular velocity
    // 5 with a spread of 3.
    for (const auto& model : {linear, physics}) {
        model->setLinearVelocity(Vec2(10.0f, 20.0f));
        static_cast<VxAttributePoint*>(model->attribute("Linear Velocity"))->setVariableValue(Vec2(1.0f, 2.0f), true);
        auto* angular = static_cast<VxAttributeFloat*>(model->attribute("Angular Velocity"));
        angular->setValue(5.0f, true);
        angular->setVariableValue(3.0f, true);
    }

    // Linear: angular, then y, then x.
    drawsFrom({kPlusOne, kMinusOne, kPlusOne});
    // The draws 1, -1, 1 give the angular speed 5 + 3 = 8, then y = 20 - 2 = 18, then x = 10 + 1 =
    // 11. Another drawing order would change the results.
    VxPObjectAssetUnit* first = onField(linear);
    EXPECT_FLOAT_EQ(first->angularSpeed(), 8.0f);
    EXPECT_EQ(first->moveVector(), Vec2(11.0f, 18.0f));
    EXPECT_TRUE(first->hasLinearMovement());

    // Physics: y, then x, no angular speed.
    drawsFrom({kMinusOne, kPlusOne});
    VxPObjectAssetUnit* second = onField(physics);
    // A physics mover keeps no angular speed of its own; its turning is given to the body on
    // waking.
    EXPECT_FLOAT_EQ(second->angularSpeed(), 0.0f);
    EXPECT_EQ(second->moveVector(), Vec2(11.0f, 18.0f));
    EXPECT_FALSE(second->hasLinearMovement());

    // Waking a physics mover: y, then x, then the angular velocity.
    VxPObjectAssetUnit* third = onField(physics);
    // Set after the third unit is made, so its construction does not use up these draws. They give
    // y + 2, x - 1 and the angular velocity 5 - 3 = 2.
    drawsFrom({kPlusOne, kMinusOne, kMinusOne});
    third->activate();
    EXPECT_TRUE(third->isWakePending());
    third->update(0.0f);
    b2Body* body = third->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // Waking varies the velocity a second time, on top of the vector drawn at creation. The base
    // is read back from the unit, which shows that the second variation reaches only the body.
    const Vec2 base = third->moveVector();
    EXPECT_NEAR(body->GetLinearVelocity().x, base.x - 1.0f, 1e-4f);
    EXPECT_NEAR(body->GetLinearVelocity().y, base.y + 2.0f, 1e-4f);
    EXPECT_NEAR(body->GetAngularVelocity(), 2.0f, 1e-4f);
}

TEST_F(VxPObjectAssetUnitTest, APhysicsMoverTakesItsVelocityTurnedByTheBodyAngle)
{
    auto model = unitModel(obstacle(), "kMovementPhysics");
    model->setLinearVelocity(Vec2(10.0f, 0.0f));
    VxPObjectAssetUnit* unit = onField(model);
    b2Body* body = unit->getBody();
    ASSERT_NE(body, nullptr);
    // The body is turned a quarter turn directly. The model's (10, 0) then has to come out as (0,
    // 10), with its length unchanged, since velocities are not scaled from pixels.
    body->SetTransform(body->GetPosition(), 1.5707964f);
    unit->activate();
    unit->update(0.0f);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_NEAR(body->GetLinearVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 10.0f, 1e-4f);
}

TEST_F(VxPObjectAssetUnitTest, KindsComeFromTheModelTextsAndAnUnknownWakeUpMakesADecoration)
{
    struct Case {
        const char* objectType;
        const char* collision;
        const char* destroy;
        const char* wake;
        const char* sleep;
        std::int32_t unitKind, collisionType, destroyType, wakeupType, sleepType;
        bool linear;
    };
    // The last row has the same texts as the first except for the wake text. That one unknown text
    // turns the enemy into kind 3 and clears its collision, destroy kind and linear movement,
    // while the sleep text is still read.
    const Case cases[] = {
        {"kEnemyObjectType", "kCharacterCollision", "kDestroyAllCollision", "kTimeBasedWakeup", "kDistanceBasedSleep",
         2, 1, 3, 1, 1, true},
        {"kPlatformObjectType", "kNoCollision", "kDestroyCollision", "kCollisionBasedWakeup", "kNoSleep", 1, 0, 1, 2, 0,
         true},
        {"kDecorationObjectType", "kCharacterCollision", "kDestroyEnemyCollision", "kNoWakeup", "kNoSleep", 3, 1, 2, 0,
         0, true},
        {"kEnemyObjectType", "kCharacterCollision", "kDestroyAllCollision", "kSometimes", "kDistanceBasedSleep", 3, 0,
         0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wake);
        auto model = makeModel<VxModelObjectAssetUnit>();
        model->setAsset(obstacle());
        setText(model, "Object Type", c.objectType);
        model->setMovementType("kMovementLinear");
        model->setCollisionType(c.collision);
        model->setDestroyType(c.destroy);
        wakeup(model, c.wake, c.sleep);
        VxPObjectAssetUnit* unit = onField(model);
        EXPECT_EQ(unit->unitKind(), c.unitKind);
        EXPECT_EQ(unit->collisionType(), c.collisionType);
        EXPECT_EQ(unit->destroyType(), c.destroyType);
        EXPECT_EQ(unit->wakeupType(), c.wakeupType);
        EXPECT_EQ(unit->sleepType(), c.sleepType);
        EXPECT_EQ(unit->hasLinearMovement(), c.linear);
        // The shadow follows the collision kind alone, so the unknown wake text, which clears the
        // collision, takes the shadow away as well.
        EXPECT_EQ(unit->castsShadow(), c.collisionType != 0);
        // The object type bits are separate from the unit kind: platform, enemy and decoration all
        // carry the plain unit bit.
        EXPECT_EQ(unit->objectType(), VxPObject::kTypeUnit);
    }
}

TEST_F(VxPObjectAssetUnitTest, WithoutAnIdleAnimationThereIsNoBody)
{
    auto asset = obstacle();
    // The idle animation decides whether there is a body at all: the collision shape is still set,
    // yet initPhysics makes none, and the later activate has no effect.
    asset->setIdleAnimation(nullptr);
    VxPObjectAssetUnit* unit = onField(unitModel(asset));
    EXPECT_EQ(unit->getBody(), nullptr);
    EXPECT_EQ(unit->idleAnimation(), nullptr);
    unit->activate();
    EXPECT_FALSE(unit->isActivated());
}

TEST_F(VxPObjectAssetUnitTest, ATouchWakesACollisionWakeupUnitThatNeverWakesByDistance)
{
    auto model = unitModel(obstacle(), "kMovementLinear", "kCharacterCollision", "kDestroyCollision");
    wakeup(model, "kCollisionBasedWakeup");
    VxPObjectAssetUnit* unit = onField(model);
    // The distance is negative while the unit waits for a touch, so no real distance can satisfy
    // it and the update below leaves the unit asleep.
    EXPECT_FLOAT_EQ(unit->wakeupDistance(), -3000.0f);
    unit->update(0.0f);
    EXPECT_FALSE(unit->isActivated());

    // A unit does not wake it; a character does.
    unit->beginContact(other(VxPObject::kTypeUnit, Vec2(500, 0)), nullptr, 0);
    EXPECT_FALSE(unit->isActivated());
    // beginContact is called directly, without a step, so the object's position does not matter;
    // only its type bit differs from the call before.
    unit->beginContact(other(VxPObject::kTypeCharacter, Vec2(500, 0)), nullptr, 0);
    EXPECT_TRUE(unit->isActivated());
    EXPECT_TRUE(unit->isWakePending());
    // A contact normally arrives inside the physics step, where Box2D does not allow a body's type
    // to change. The touch therefore only marks the wake, and the update after it makes the body
    // kinematic.
    EXPECT_EQ(unit->getBody()->GetType(), b2_staticBody);
    unit->update(0.0f);
    EXPECT_FALSE(unit->isWakePending());
    EXPECT_EQ(unit->getBody()->GetType(), b2_kinematicBody);

    unit->setState(VxPObject::kStateRemoved);
    // Once the unit is removed the distance is positive again, so the negative value belongs to
    // the waiting state and not to the wake kind alone.
    EXPECT_FLOAT_EQ(unit->wakeupDistance(), 3000.0f);
}

TEST_F(VxPObjectAssetUnitTest, WakingTurnsTheStaticBodyIntoAMovingOneByKind)
{
    struct Case {
        const char* movement;
        const char* destroy;
        b2BodyType type;
        bool bullet;
        bool fixedRotation;
        float gravityScale;
    };
    // A linear mover that is destroyed by enemies or by everything needs a dynamic body, since a
    // kinematic one makes no contacts with static or other kinematic bodies. Its gravity and
    // rotation are switched off to keep the path straight. With the plain destroy kind it stays
    // kinematic. A physics mover is left to gravity and may turn, and a unit without movement
    // stays static even when awake.
    const Case cases[] = {
        {"kMovementLinear", "kDestroyAllCollision", b2_dynamicBody, true, true, 0.0f},
        {"kMovementLinear", "kDestroyEnemyCollision", b2_dynamicBody, true, true, 0.0f},
        {"kMovementLinear", "kDestroyCollision", b2_kinematicBody, false, true, 0.0f},
        {"kMovementPhysics", "kDestroyAllCollision", b2_dynamicBody, false, false, 1.0f},
        {"kMovementNone", "kDestroyAllCollision", b2_staticBody, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " " + c.destroy);
        VxPObjectAssetUnit* unit = onField(unitModel(obstacle(), c.movement, "kCharacterCollision", c.destroy));
        unit->activate();
        EXPECT_TRUE(unit->isActivated());
        // Until this update the body is still static; activate alone changes only the flags.
        unit->update(0.0f);
        b2Body* body = unit->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), c.type);
        EXPECT_EQ(body->IsBullet(), c.bullet);
        EXPECT_EQ(body->IsFixedRotation(), c.fixedRotation);
        EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravityScale);
    }
}

TEST_F(VxPObjectAssetUnitTest, OneWayTestComparesTheNormalWithThePlatformVector)
{
    // The platform's vector is (0, 1), so the test passes for normals less than 90 degrees away
    // from straight up: (0.7, 0.7) passes, while (1, 0) lies exactly on the limit and fails.
    VxPObjectAssetUnit* platform = onField(unitModel(obstacle(box(Vec2(0.0f, 1.0f)))));
    VxPObjectAsset* below = other(VxPObject::kTypeCharacter, Vec2(0, -100), Vec2(0, 5));
    VxPObjectAsset* above = other(VxPObject::kTypeCharacter, Vec2(0, 100), Vec2(0, -5));
    EXPECT_TRUE(platform->oneWayTest(above, Vec2(0.0f, 1.0f)));
    EXPECT_FALSE(platform->oneWayTest(above, Vec2(0.0f, -1.0f)));
    EXPECT_FALSE(platform->oneWayTest(above, Vec2(1.0f, 0.0f))); // exactly 90 degrees
    EXPECT_TRUE(platform->oneWayTest(above, Vec2(0.7f, 0.7f)));
    // A zero normal takes the other body's velocity, negated.
    EXPECT_TRUE(platform->oneWayTest(above, Vec2()));
    // The lower box moves with (0, 5). Negated this is (0, -5), which points away from the
    // platform's vector, so the test fails. The falling box gives (0, 5) and passes.
    EXPECT_FALSE(platform->oneWayTest(below, Vec2()));

    // A shape without a one-way vector is solid from each side, so even the normal straight down
    // passes.
    VxPObjectAssetUnit* solid = onField(unitModel(obstacle()));
    EXPECT_TRUE(solid->oneWayTest(below, Vec2(0.0f, -1.0f)));
}

TEST_F(VxPObjectAssetUnitTest, AOneWayPlatformLetsObjectsThroughFromBelowOnly)
{
    // Two platforms with the same vector keep the cases apart: one at x = -300 pixels with a box
    // coming from below, one at x = 300 with a box falling from above.
    VxPObjectAssetUnit* platform = onField(unitModel(obstacle(box(Vec2(0.0f, 1.0f)))));
    VxPObjectAsset* falling = other(VxPObject::kTypeCharacter, Vec2(300, 100), Vec2(0, -5));
    VxPObjectAsset* rising = other(VxPObject::kTypeCharacter, Vec2(-300, -100), Vec2(0, 10));
    VxPObjectAssetUnit* right = onField(unitModel(obstacle(box(Vec2(0.0f, 1.0f)))), Vec2(300, 0));
    // The platform was made at the origin, so its body is moved under the rising box: -300 pixels
    // are -15 units.
    platform->getBody()->SetTransform(b2Vec2(-15.0f, 0.0f), 0.0f);
    for (VxPObject* object : {static_cast<VxPObject*>(platform), static_cast<VxPObject*>(right),
                              static_cast<VxPObject*>(falling), static_cast<VxPObject*>(rising)})
        object->setVisible(true);

    bool excludedSeen = false;
    for (int i = 0; i < 90; ++i) {
        steps(1);
        // Gravity and any push from a contact would slow the box, so its speed is set again after
        // each step. In 90 steps, or 1.5 s, it climbs about 15 units from y = -5.
        rising->getBody()->SetLinearVelocity(b2Vec2(0.0f, 10.0f));
        // The exclusion lasts only while the box passes through, so it has to be looked for after
        // each step; at the end the list must be empty again.
        excludedSeen = excludedSeen || !platform->excludedIds().empty();
    }
    // The rising box passed through the platform; the falling one rests on
    // the other platform.
    EXPECT_TRUE(excludedSeen);
    EXPECT_GT(rising->getBody()->GetPosition().y, 2.0f);
    EXPECT_TRUE(platform->excludedIds().empty());
    // A 40 pixel box is 2 units high. Resting on the platform, its centre is at 1 + 1 = 2, and the
    // two limits leave half a unit on either side.
    EXPECT_GT(falling->getBody()->GetPosition().y, 1.5f);
    EXPECT_LT(falling->getBody()->GetPosition().y, 2.5f);
}

TEST_F(VxPObjectAssetUnitTest, ANoCollisionUnitNeverRunsTheOneWayTest)
{
    VxPObjectAssetUnit* unit = onField(unitModel(obstacle(box(Vec2(0.0f, 1.0f))), "kMovementLinear", "kNoCollision"));
    VxPObjectAsset* below = other(VxPObject::kTypeCharacter, Vec2(0, -100), Vec2(0, 5));
    unit->setVisible(true);
    below->setVisible(true);
    // The object comes from below with an upward velocity, which a colliding platform with this
    // vector would let through by excluding it. The empty list shows that the one-way test did not
    // run.
    unit->beginContact(below, nullptr, 1);
    EXPECT_TRUE(unit->excludedIds().empty());
    // canCollide stays true although the collision kind is none, so it cannot be used to tell such
    // a unit apart.
    EXPECT_TRUE(unit->canCollide());
    EXPECT_FALSE(unit->castsShadow());
}

TEST_F(VxPObjectAssetUnitTest, DyingEndsAtOnceWithoutADefeatedAnimationAndAtItsEndWithOne)
{
    VxPObjectAssetUnit* plain = onField(unitModel(obstacle()));
    // With no defeated animation there is nothing to wait for, so the dying state passes on to
    // removed within the same call.
    plain->setState(VxPObject::kStateDying);
    EXPECT_EQ(plain->state(), VxPObject::kStateRemoved);

    VxPObjectAssetUnit* unit = onField(unitModel(obstacle(box(), true)));
    ASSERT_NE(unit->defeatedAnimation(), nullptr);
    // The defeated animation is made with the unit but kept out of the node tree. Dying swaps it
    // with the idle one, so only one of the two is a child at a time.
    EXPECT_EQ(unit->defeatedAnimation()->getParent(), nullptr);
    unit->setState(VxPObject::kStateDying);
    EXPECT_EQ(unit->state(), VxPObject::kStateDying);
    EXPECT_EQ(unit->defeatedAnimation()->getParent(), unit);
    EXPECT_EQ(unit->idleAnimation()->getParent(), nullptr);
    ASSERT_NE(unit->getBody(), nullptr);
    // The change of state leaves the fixture solid; the next update makes it a sensor, so the
    // defeated unit no longer blocks anything while its animation plays.
    EXPECT_FALSE(unit->getBody()->GetFixtureList()->IsSensor());
    unit->update(0.0f);
    EXPECT_TRUE(unit->getBody()->GetFixtureList()->IsSensor());
    // Called by hand in place of playing the animation to its end. It completes the removal and
    // takes the animation out of the tree.
    unit->onDefeatedAnimationFinished();
    EXPECT_EQ(unit->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(unit->defeatedAnimation()->getParent(), nullptr);
}

TEST_F(VxPObjectAssetUnitTest, SpawnersRegisterForTheirActionAndLeaveTheList)
{
    struct Case {
        const char* action;
        std::int32_t code; // 0: none
        bool resets;
        bool spawning;
    };
    // Shooting kinds listen to code 8 and the jumping kind to code 5. The permanent kind has no
    // code, as it spawns from the start. Only the non-reset kind keeps its timer from one press to
    // the next.
    const Case cases[] = {
        {"kShootingSpawning", 8, true, false},
        {"kNonResetShootingSpawning", 8, false, false},
        {"kJumpingSpawning", 5, true, false},
        {"kPermanentSpawning", 0, true, true},
    };
    // Counts entries instead of only finding one, so a unit registered twice would fail as well.
    auto listed = [](VxPObjectAsset* unit, std::int32_t code) {
        const auto& list = inputReceivers[code];
        return std::count(list.begin(), list.end(), unit);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        auto model = unitModel(obstacle());
        model->setSpawning(true);
        model->setSpawnAction(c.action);
        VxPObjectAssetUnit* unit = onField(model);
        unit->setSpawner(true);
        EXPECT_TRUE(unit->isSpawner());
        EXPECT_FALSE(unit->idleAnimation()->isVisible());
        EXPECT_EQ(unit->resetsSpawnTimer(), c.resets);
        EXPECT_EQ(unit->isSpawning(), c.spawning);
        if (c.code) {
            EXPECT_EQ(listed(unit, c.code), 1);
        }
        // A spawner wakes without moving: it is a hidden template.
        unit->activate();
        // Without a pending wake the body stays as it is, so the template does not move off while
        // its copies do.
        EXPECT_FALSE(unit->isWakePending());

        unit->setSpawner(false);
        EXPECT_FALSE(unit->isSpawner());
        EXPECT_TRUE(unit->idleAnimation()->isVisible());
        if (c.code) {
            EXPECT_EQ(listed(unit, c.code), 0);
        }

        // Registers again so that removal, and not only setSpawner(false), is seen to clear the
        // entry.
        unit->setSpawner(true);
        unit->setState(VxPObject::kStateRemoved);
        if (c.code) {
            EXPECT_EQ(listed(unit, c.code), 0);
        }
    }

    // The destructor leaves the list too.
    auto model = unitModel(obstacle());
    model->setSpawning(true);
    model->setSpawnAction("kShootingSpawning");
    // This unit is never added to the field, so the release below drops the last reference and
    // runs the destructor at once.
    auto* unit = new VxPObjectAssetUnit(model);
    unit->setSpawner(true);
    EXPECT_EQ(listed(unit, 8), 1);
    unit->release();
    // The unit is gone, so the whole list is checked instead of looking for its pointer. That
    // works because the loop above took its own units out again. An entry left here would point to
    // a destroyed object.
    EXPECT_TRUE(inputReceivers[8].empty());
}

TEST_F(VxPObjectAssetUnitTest, ASpawnerBodyIsASensor)
{
    auto model = unitModel(obstacle());
    // Built by hand instead of with onField, because the unit must already be a spawner when
    // initPhysics makes the fixture.
    auto* unit = new VxPObjectAssetUnit(model);
    m_field->addChild(unit);
    unit->release();
    unit->setSpawner(true);
    unit->initPhysics(m_world.get(), 1, 0);
    ASSERT_NE(unit->getBody(), nullptr);
    EXPECT_TRUE(unit->getBody()->GetFixtureList()->IsSensor());
}

TEST_F(VxPObjectAssetUnitTest, ACopyIsRemovedTheMomentItBecomesInvisibleAndItsNestedUnitsNeverSpawn)
{
    // The idle animation holds a nested spawning unit.
    auto nested = unitModel(obstacle());
    // The nested model is placed in the idle animation, so the unit made from the outer model gets
    // a runtime unit of its own inside that animation.
    nested->setSpawning(true);
    auto idle = makeModel<VxModelAnimation>();
    idle->addChild(nested, true);
    auto asset = obstacle();
    asset->setIdleAnimation(idle);
    VxPObjectAssetUnit* copy = onField(unitModel(asset));
    auto* inner = dynamic_cast<VxPObjectAssetUnit*>(copy->idleAnimation()->nodeAt(0));
    ASSERT_NE(inner, nullptr);
    inner->setSpawner(true);

    // Setting the copy bit reaches down into the idle animation and ends the spawner role of the
    // nested unit. Otherwise each copy could go on to make copies of its own.
    copy->setObjectType(copy->objectType() | VxPObject::kTypeSpawnedCopy);
    EXPECT_FALSE(inner->isSpawner());
    // Showing the copy must leave it idle; only the change to invisible removes it.
    copy->setVisible(true);
    EXPECT_EQ(copy->state(), VxPObject::kStateIdle);
    copy->setVisible(false);
    EXPECT_EQ(copy->state(), VxPObject::kStateRemoved);
}

TEST_F(VxPObjectAssetUnitTest, PendingChangesApplyAtTheNextUpdateAndReturnToNone)
{
    VxPObjectAssetUnit* unit = onField(unitModel(obstacle(), "kMovementNone"), Vec2(100.0f, 40.0f));
    unit->setRotation(30.0f);
    // The three setters only store a kind and a value. In the update x becomes 100 * 2 = 200
    // pixels, or 10 units, y becomes 40 + 5 = 45 pixels, or 2.25 units, and the rotation of 30 is
    // replaced by 0.
    unit->setChangeX(2.0f, "kMultiply");
    unit->setChangeY(5.0f, "kAdd");
    unit->setChangeRotation(0.0f, "kReplace");
    unit->update(0.0f);
    // Back to none after one use; otherwise the second update below would double x again, to 400.
    EXPECT_EQ(unit->changeX().kind, "kNone");
    EXPECT_EQ(unit->changeY().kind, "kNone");
    EXPECT_EQ(unit->changeRotation().kind, "kNone");
    EXPECT_FLOAT_EQ(unit->changeX().value, 0.0f);
    EXPECT_NEAR(unit->getBody()->GetPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(unit->getBody()->GetPosition().y, 2.25f, 1e-4f);
    EXPECT_NEAR(unit->getBody()->GetAngle(), 0.0f, 1e-6f);
    // The node follows the body in the next update.
    unit->update(0.0f);
    EXPECT_NEAR(unit->getPositionX(), 200.0f, 1e-3f);
    EXPECT_NEAR(unit->getRotation(), 0.0f, 1e-4f);
}

TEST_F(VxPObjectAssetUnitTest, FactoryMakesUnitsOfObstacleAssetsAndUnitActorsOfEntityProxies)
{
    engine::AutoreleasePool pool;
    // The asset class decides: a unit model whose asset is a plain one and not an obstacle yields
    // null, so callers must be ready for it.
    EXPECT_EQ(createAssetObject(unitModel(makeModel<VxModelAsset>())), nullptr);
    EXPECT_NE(dynamic_cast<VxPObjectAssetUnit*>(createAssetObject(unitModel(obstacle()))), nullptr);
    // An entity proxy needs no asset here. It gets the unit bit, but collision and destroy kinds
    // of 0.
    VxPObjectAsset* proxy = createAssetObject(makeModel<VxModelObjectEntityProxy>());
    ASSERT_NE(dynamic_cast<VxPObjectAssetUnitActor*>(proxy), nullptr);
    EXPECT_EQ(proxy->objectType(), VxPObject::kTypeUnit);
    EXPECT_EQ(proxy->collisionType(), 0);
    EXPECT_EQ(proxy->destroyType(), 0);
}

TEST_F(VxPObjectAssetUnitTest, AnActorIsADrivenCharacterUntilItIsRemoved)
{
    engine::AutoreleasePool pool;
    auto model = makeModel<VxModelObjectAsset>();
    model->setAsset(obstacle());
    VxPObjectAsset* actor = VxPObjectAssetActor::create(model);
    ASSERT_NE(actor, nullptr);
    // The pointer from create still carries a reference for the caller, which is handed to the
    // pool here so that a failed check does not leak it.
    actor->autorelease();
    EXPECT_EQ(actor->objectType(), VxPObject::kTypeCharacter);
    EXPECT_EQ(actor->collisionType(), 1);
    EXPECT_EQ(actor->destroyType(), 2);
    // A reference to the controller's own list and not a copy, so the second count sees the
    // removal.
    const auto& characters = VxPInputController::getInstance()->characters();
    EXPECT_EQ(std::count(characters.begin(), characters.end(), actor), 1);
    // The extra reference keeps the actor alive past its removal until the last count is done, and
    // is given back at the end.
    actor->retain();
    actor->setState(VxPObject::kStateRemoved);
    EXPECT_EQ(std::count(characters.begin(), characters.end(), actor), 0);
    actor->release();
}
