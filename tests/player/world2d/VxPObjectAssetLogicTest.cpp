/*
 * Tests logic assets: invisible triggers that change the velocity, rotation, position or scale of
 * units of one chosen asset. The fixture builds a physics world, a field node and one obstacle
 * asset; its helpers make units of that asset and triggers aimed at its id. Most cases call the
 * trigger's beginContact directly and then read the unit's state, while one lets the world report
 * the contact through the listener. Some changes take effect during the contact, others are stored
 * on the unit until its next updates.
 */
#include "player/world2d/VxPObjectAssetLogic.h"

#include "VxWorldSettingsFixture.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectLogic.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "player/input/VxPInputController.h"
#include "player/world2d/VxPContactListener.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetUnit.h"
#include "player/world2d/VxPObjectAssetUnitActor.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cstdlib>
#include <memory>
#include <string>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

// Logic assets and units of one obstacle asset in a physics world without
// gravity, measured against a 1136 × 640 window.
class VxPObjectAssetLogicTest : public playertest::VxWorldSettingsFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so its settings are in place for
        // the whole life of the world and the field.
        VxWorldSettingsFixture::SetUp();
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        m_world->SetContactListener(&m_listener);
        m_field = new Node();
        auto shape = makeModel<VxModelPolygon>();
        shape->setBox(engine::Size(20.0f, 20.0f), Vec2(), true);
        m_asset = makeModel<VxModelAssetObstacle>();
        static_cast<VxAttributeShape*>(m_asset->attribute("Collision Shape"))->setValue(shape, true);
        m_asset->setIdleAnimation(makeModel<VxModelAnimation>());
    }
    void TearDown() override
    {
        // Releasing the field first frees the nodes while their bodies still exist. A b2World
        // frees its bodies when it is destroyed, so the other order would leave nodes holding
        // dangling body pointers.
        m_field->release();
        m_world.reset();
        VxPInputController::destroyInstance();
        VxWorldSettingsFixture::TearDown();
    }

    template <typename T>
    T* onField(T* object)
    {
        // The field retains the object, so the creation reference can be dropped at once. From
        // then on the field owns it, and the returned pointer stays valid only while the object
        // remains on the field.
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        object->initPhysics(m_world.get(), 1, 0);
        object->setVisible(true);
        return object;
    }
    // A unit of the test asset moving by the movement kind.
    VxPObjectAssetUnit* unit(const std::string& movement, const Vec2& velocity, const Vec2& position = Vec2())
    {
        auto model = makeModel<VxModelObjectAssetUnit>();
        model->setAsset(m_asset);
        model->setMovementType(movement);
        model->setCollisionType("kCharacterCollision");
        model->setLinearVelocity(velocity);
        model->setPosition(position);
        return onField(new VxPObjectAssetUnit(model));
    }
    // A logic asset for the operation and affected asset text (the test
    // asset's id when empty).
    std::shared_ptr<VxModelObjectLogic> logicModel(const std::string& operation, const std::string& affected = "")
    {
        auto model = makeModel<VxModelObjectLogic>();
        static_cast<VxAttributeStringList*>(model->attribute("Affect operation"))->setValue(operation, true);
        // The attribute holds text, so the numeric id is written as a string. This also lets a
        // test pass text that is no number.
        static_cast<VxAttributeStringList*>(model->attribute("Affected asset"))
            ->setValue(affected.empty() ? std::to_string(m_asset->id()) : affected, true);
        return model;
    }
    // Sets the point modifier's axes; a null axis stays empty.
    static void setPoint(const std::shared_ptr<VxModel>& model, const char* name, const float* x, const float* y)
    {
        // A value of 0 and an empty axis are different things: the flags mark which axes the
        // trigger may touch, so a null y leaves the unit's y as it was.
        auto* point = static_cast<VxAttributePoint*>(model->attribute(name));
        point->setValue(Vec2(x ? *x : 0.0f, y ? *y : 0.0f), true);
        point->setAxisEmpty(0, x == nullptr);
        point->setAxisEmpty(1, y == nullptr);
    }
    static void setNumber(const std::shared_ptr<VxModel>& model, const char* name, float value)
    {
        auto* number = static_cast<VxAttributeFloat*>(model->attribute(name));
        number->setValue(value, true);
        // Clearing the empty flag makes 0 count as a real value, which the rotation cases below
        // depend on.
        number->setEmpty(false);
    }
    VxPObjectAssetLogic* logic(const std::shared_ptr<VxModelObjectLogic>& model)
    {
        return onField(new VxPObjectAssetLogic(model));
    }

    std::unique_ptr<b2World> m_world;
    // The world keeps a plain pointer to this listener. It is destroyed before m_world would be,
    // as members go in reverse order, so TearDown has to reset the world itself.
    VxPContactListener m_listener;
    Node* m_field = nullptr;
    std::shared_ptr<VxModelAssetObstacle> m_asset;
};

// Named constants are needed because setPoint takes addresses, with null standing for an empty
// axis.
const float kMinusOne = -1.0f;
const float kTwo = 2.0f;
const float kZero = 0.0f;

} // namespace

TEST_F(VxPObjectAssetLogicTest, IsADynamicSensorTriggerWithoutGravity)
{
    // The object is neither added to the field nor released here; the pool holds it until the test
    // body ends, which is still before TearDown destroys the world.
    engine::AutoreleasePool pool;
    VxPObjectAsset* made = createAssetObject(logicModel("kAdd"));
    ASSERT_NE(dynamic_cast<VxPObjectAssetLogic*>(made), nullptr);
    EXPECT_EQ(made->objectType(), VxPObject::kTypeLogic);
    EXPECT_EQ(made->collisionType(), 1);
    EXPECT_EQ(made->destroyType(), 0);
    EXPECT_EQ(made->unitKind(), 1);
    EXPECT_FALSE(made->hasLinearMovement());
    made->initPhysics(m_world.get(), 1, 0);
    b2Body* body = made->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.0f);
}

TEST_F(VxPObjectAssetLogicTest, MultiplyingTheLinearVelocityByMinusOneOnXReversesALinearUnitPassingThrough)
{
    auto model = logicModel("kMultiply");
    setPoint(model, "Linear Velocity Modifier", &kMinusOne, nullptr);
    VxPObjectAssetLogic* trigger = logic(model);
    // Body positions are in physics units: at 0.05 units per pixel, 5 is 100 pixels to the right,
    // on the unit's way.
    trigger->getBody()->SetTransform(b2Vec2(5.0f, 0.0f), 0.0f);
    VxPGameplaySettings::getInstance()->setVelocityScale(1.0f);
    VxPObjectAssetUnit* mover = unit("kMovementLinear", Vec2(3.0f, 1.0f));
    mover->activate();
    // Step is where Box2D finds the overlap and calls the listener. The loop ends as soon as x is
    // no longer positive, and the cap of 60 passes keeps a missed contact from looping forever.
    for (int i = 0; i < 60 && mover->moveVector().x > 0.0f; ++i) {
        mover->update(1.0f / 60.0f);
        m_world->Step(1.0f / 60.0f, 8, 3);
    }
    // x is 3 × -1 = -3, while the empty y axis keeps 1.
    EXPECT_EQ(mover->moveVector(), Vec2(-3.0f, 1.0f));
}

TEST_F(VxPObjectAssetLogicTest, ThePhysicsVelocityIsChangedInPixelsPerStep)
{
    auto model = logicModel("kReplace");
    setPoint(model, "Linear Velocity Modifier", &kTwo, nullptr);
    setNumber(model, "Angular Velocity Modifier", 32.0f);
    VxPObjectAssetUnit* body = unit("kMovementPhysics", Vec2());
    // Box2D ignores a velocity set on a static body, so the type is settled before the velocity.
    body->getBody()->SetType(b2_dynamicBody);
    body->getBody()->SetLinearVelocity(b2Vec2(1.6f, 0.8f));
    logic(model)->beginContact(body, nullptr, 1);
    // The modifier 2 becomes 2 × 1.6 = 3.2 physics units per second, and y keeps 0.8. The angular
    // 32 becomes 32 / 32 = 1.
    EXPECT_NEAR(body->getBody()->GetLinearVelocity().x, 3.2f, 1e-4f);
    EXPECT_NEAR(body->getBody()->GetLinearVelocity().y, 0.8f, 1e-4f);
    EXPECT_NEAR(body->getBody()->GetAngularVelocity(), 1.0f, 1e-5f);

    auto adding = logicModel("kAdd");
    setNumber(adding, "Angular Velocity Modifier", 32.0f);
    logic(adding)->beginContact(body, nullptr, 1);
    // Adding uses the same conversion: 1 + 32 / 32 = 2.
    EXPECT_NEAR(body->getBody()->GetAngularVelocity(), 2.0f, 1e-5f);

    // A linear unit's angular speed takes the plain result.
    VxPObjectAssetUnit* linear = unit("kMovementLinear", Vec2());
    auto multiplying = logicModel("kMultiply");
    setNumber(multiplying, "Angular Velocity Modifier", 2.0f);
    linear->setAngularSpeed(3.0f);
    logic(multiplying)->beginContact(linear, nullptr, 1);
    EXPECT_FLOAT_EQ(linear->angularSpeed(), 6.0f);
}

TEST_F(VxPObjectAssetLogicTest, PositionAndRotationWaitForTheUnitsUpdateAndNeutralChangesAreSkipped)
{
    VxPObjectAssetUnit* target = unit("kMovementNone", Vec2(), Vec2(100.0f, 40.0f));
    target->setRotation(45.0f);

    // Adding 0 changes nothing, so no pending change is stored. Replacing by 0 below is a real
    // change, since it turns 45 degrees into 0.
    auto adding = logicModel("kAdd");
    setNumber(adding, "Rotation Modifier", 0.0f);
    logic(adding)->beginContact(target, nullptr, 1);
    EXPECT_EQ(target->changeRotation().kind, "kNone");

    auto replacing = logicModel("kReplace");
    setNumber(replacing, "Rotation Modifier", 0.0f);
    logic(replacing)->beginContact(target, nullptr, 1);
    EXPECT_EQ(target->changeRotation().kind, "kReplace");

    auto multiplying = logicModel("kMultiply");
    setPoint(multiplying, "Position Modifier", &kTwo, nullptr);
    setPoint(multiplying, "Scale Modifier", &kTwo, nullptr);
    logic(multiplying)->beginContact(target, nullptr, 1);
    EXPECT_EQ(target->changeX().kind, "kMultiply");
    EXPECT_EQ(target->changeY().kind, "kNone");
    EXPECT_FLOAT_EQ(target->getScaleX(), 2.0f); // at once
    EXPECT_FLOAT_EQ(target->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(target->getPositionX(), 100.0f);

    // Updates of zero length apply the stored changes without any motion over time. After two of
    // them x is 100 × 2 = 200 and not 400, so a stored change is used up once applied.
    target->update(0.0f);
    target->update(0.0f);
    EXPECT_NEAR(target->getPositionX(), 200.0f, 1e-3f);
    EXPECT_NEAR(target->getPositionY(), 40.0f, 1e-3f);
    EXPECT_NEAR(target->getRotation(), 0.0f, 1e-4f);
}

TEST_F(VxPObjectAssetLogicTest, OnlyUnitsOfTheAffectedAssetChange)
{
    VxPObjectAssetUnit* target = unit("kMovementLinear", Vec2(3.0f, 0.0f));
    struct Case {
        const char* affected;
        const char* operation;
    };
    // Not a number (asset id 0 only), another id, an unknown operation.
    const Case cases[] = {{"crate", "kReplace"}, {"999999", "kReplace"}, {"", "kSubtract"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affected);
        auto model = logicModel(c.operation, c.affected);
        // Replacing by zero on both axes would stop the unit and store a position change, so a
        // trigger that wrongly accepts the unit shows up in both checks.
        setPoint(model, "Linear Velocity Modifier", &kZero, &kZero);
        setPoint(model, "Position Modifier", &kZero, &kZero);
        logic(model)->beginContact(target, nullptr, 1);
        EXPECT_EQ(target->moveVector(), Vec2(3.0f, 0.0f));
        EXPECT_EQ(target->changeX().kind, "kNone");
    }

    // Characters, power-ups and unit actors are left alone.
    auto model = logicModel("kReplace");
    setPoint(model, "Scale Modifier", &kTwo, &kTwo);
    VxPObjectAssetLogic* trigger = logic(model);
    for (std::int32_t type : {VxPObject::kTypeCharacter, VxPObject::kTypePowerup}) {
        auto placed = makeModel<VxModelObjectAsset>();
        // These objects carry the affected asset itself, so it is their object type, set after
        // they join the field, that must keep the trigger away.
        placed->setAsset(m_asset);
        auto* object = onField(new VxPObjectAsset(placed));
        object->setObjectType(type);
        trigger->beginContact(object, nullptr, 1);
        EXPECT_FLOAT_EQ(object->getScaleX(), 1.0f) << type;
    }
    auto* actor = onField(new VxPObjectAssetUnitActor(makeModel<VxModelObjectEntityProxy>()));
    trigger->beginContact(actor, nullptr, 1);
    EXPECT_FLOAT_EQ(actor->getScaleX(), 1.0f);
    // The same trigger does scale a proper unit, which proves that the unchanged scales above come
    // from the filter and not from a trigger that does nothing.
    trigger->beginContact(target, nullptr, 1);
    EXPECT_FLOAT_EQ(target->getScaleX(), 2.0f);
}
