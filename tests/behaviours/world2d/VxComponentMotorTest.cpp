/*
 * Checks that a motor keeps imposing its velocity on the body and that its event multiplies that
 * velocity. A test builds an object with one motor, triggers presses or contacts, runs updates and
 * compares the velocity the motor holds with the one the body has. The two can differ, because the
 * motor goes on counting even where there is no body to drive.
 */
#include "behaviours/world2d/VxComponentMotor.h"

#include "VxBehaviourWorldFixture.h"
#include "models/components/VxModelComponentMotor.h"

#include <gtest/gtest.h>

#include <string>

using behaviourtest::Carrier;
using behaviourtest::kCarriers;
using engine::Vec2;

namespace {

// All tests share the figures set in motor(), so the expected values are powers of its
// multipliers: 5, 10, 20 upwards and 0.5, 4.5 for the spin.
class VxComponentMotorTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    // A motor of (0, 5), multiplied by (1, 2) on the event.
    static std::shared_ptr<VxModelComponentMotor> motor(const std::string& event, const std::string& affected = "")
    {
        auto model = makeModel<VxModelComponentMotor>("Motor");
        setPoint(model, "Linear Velocity", Vec2(0.0f, 5.0f));
        setFloat(model, "Angular Velocity", 0.5f);
        setPoint(model, "Linear Multiplier", Vec2(1.0f, 2.0f));
        setFloat(model, "Angular Multiplier", 3.0f);
        setText(model, "Event", event);
        setText(model, "Affected asset", affected);
        return model;
    }
};

} // namespace

TEST_F(VxComponentMotorTest, TheMotorForcesItsNonZeroAxesAndEachPressMultipliesThem)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {motor("kEventButton")});
        ASSERT_NE(object, nullptr);
        auto* driven = behaviour<VxComponentMotor>(object);
        // Neither value is the motor's own: x must survive, as the motor has 0 there, while y must
        // be overwritten with 5.
        object->getBody()->SetLinearVelocity(b2Vec2(3.0f, -7.0f));
        frame();
        EXPECT_FLOAT_EQ(velocity(object).x, 3.0f) << "0 leaves the axis to the physics";
        EXPECT_FLOAT_EQ(velocity(object).y, 5.0f);
        EXPECT_FLOAT_EQ(object->getBody()->GetAngularVelocity(), 0.5f);
        // Any control on the action button.
        press(nullptr);
        release(nullptr);
        // The second press arrives before any update, and both must count: 5 becomes 10 and then
        // 20, and the spin goes from 0.5 through 1.5 to 4.5.
        press(control("Anything"));
        frame();
        EXPECT_FLOAT_EQ(driven->motorVelocity().y, 20.0f);
        EXPECT_FLOAT_EQ(velocity(object).y, 20.0f);
        EXPECT_FLOAT_EQ(velocity(object).x, 3.0f);
        EXPECT_FLOAT_EQ(object->getBody()->GetAngularVelocity(), 4.5f);
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentMotorTest, AContactWithAUnitOfTheAffectedAssetMultiplies)
{
    for (Carrier kind : kCarriers) {
        for (bool named : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + (named ? " named" : " other"));
            auto asset = unitAsset();
            VxPObjectAsset* object =
                carrier(kind, {motor("kEventCollision", std::to_string(asset->id()))}, Vec2(300.0f, 300.0f));
            ASSERT_NE(object, nullptr);
            auto* driven = behaviour<VxComponentMotor>(object);
            // A motor bound to contacts must ignore the button. If this press counted, the results
            // below would be 20 and 10 instead of 10 and 5.
            press(nullptr);
            // A sensor: it touches once, and pushes nothing away.
            VxPObjectAssetUnit* toucher = unit(Vec2(312.0f, 300.0f), named ? asset : unitAsset(), "kNoCollision");
            ASSERT_NE(toucher, nullptr);
            // The contact lasts over both updates but multiplies once, when it begins.
            frames(2);
            EXPECT_FLOAT_EQ(driven->motorVelocity().y, named ? 10.0f : 5.0f);
            object->setState(VxPObject::kStateRemoved);
            toucher->setState(VxPObject::kStateRemoved);
            frame();
        }
    }
}

TEST_F(VxComponentMotorTest, AStaticBodyAndAnObjectWithoutABodyAreLeftAlone)
{
    VxPObjectAssetUnit* still = unit(Vec2(300.0f, 300.0f), unitAsset({motor("")}));
    ASSERT_NE(still, nullptr);
    frame();
    // Box2D clears the velocities of a body that becomes static, so zero after two more updates
    // means that nothing has driven it since.
    still->getBody()->SetType(b2_staticBody);
    frames(2);
    EXPECT_FLOAT_EQ(velocity(still).y, 0.0f);
    EXPECT_FLOAT_EQ(still->getBody()->GetAngularVelocity(), 0.0f);

    // An asset without a collision shape makes no body.
    auto bodiless = unitAsset({motor("kEventButton")});
    setShape(bodiless, "Collision Shape", nullptr);
    VxPObjectAssetUnit* ghost = unit(Vec2(400.0f, 300.0f), bodiless);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getBody(), nullptr);
    // The press still doubles the motor's own velocity from 5 to 10, and the updates must cope
    // with a null body.
    press(nullptr);
    frames(2);
    EXPECT_FLOAT_EQ(behaviour<VxComponentMotor>(ghost)->motorVelocity().y, 10.0f);
}
