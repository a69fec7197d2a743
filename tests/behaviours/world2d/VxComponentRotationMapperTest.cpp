/*
 * Checks that a rotation mapper turns the angle of its object's physics body into one frame of an
 * animation. The tests build an object for the carrier kinds in kCarriers, let time pass with
 * frame() or update(), then read the behaviour's shown frame and the object's state visuals.
 * Setting an object to removed and running one more frame clears it away before the next carrier
 * is made. The angle rule is also called directly, for values that the body is not given here.
 */
#include "behaviours/world2d/VxComponentRotationMapper.h"

#include "VxBehaviourWorldFixture.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "player/world2d/VxPAnimationObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using behaviourtest::Carrier;
using behaviourtest::kCarriers;
using engine::Vec2;

namespace {

class VxComponentRotationMapperTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    // Frames for 1.2 s: 36 of them.
    static std::shared_ptr<VxModelComponentRotationMapper> mapper()
    {
        auto model = makeModel<VxModelComponentRotationMapper>("Mapper");
        setAnimation(model, "Animation", animation(1.2f));
        return model;
    }
};

} // namespace

TEST_F(VxComponentRotationMapperTest, TheBodysAngleSelectsTheFrame)
{
    // With 36 frames, each covers 10°. The expected values fit a quotient cut toward zero before
    // it wraps: 0.2 rad is 11.5°, so frame 1; -0.2 rad gives -1, which wraps to 35; -0.05 rad is
    // -2.9°, which is cut to 0 and not 35. A full turn plus 0.2 rad gives 37, which wraps to 1.
    const struct {
        float radians;
        int frame;
    } cases[] = {{0.1f, 0}, {0.2f, 1}, {-0.2f, 35}, {-0.05f, 0}, {3.1416f, 18}, {6.2832f + 0.2f, 1}, {-12.5664f, 0}};
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {mapper()});
        ASSERT_NE(object, nullptr);
        auto* mapped = behaviour<VxComponentRotationMapper>(object);
        ASSERT_EQ(mapped->rotationAnimation()->frameCount(), 36);
        for (const auto& c : cases) {
            // Only the angle changes, and the mapper picks it up in the frame that follows.
            object->getBody()->SetTransform(object->getBody()->GetPosition(), c.radians);
            frame();
            EXPECT_EQ(mapped->shownFrame(), c.frame) << c.radians;
        }
        EXPECT_EQ(object->currentVisualNode(), mapped->rotationAnimation());
        object->setState(VxPObject::kStateDying);
        EXPECT_FALSE(mapped->isEnabled());
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualRotation), 0u);
        EXPECT_FALSE(mapped->rotationAnimation()->isVisible());
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
    // None of these fits an int as it stands, so the demand is only that the result is no negative
    // index.
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e38f};
    for (float degrees : odd)
        EXPECT_GE(VxComponentRotationMapper::frameForAngle(degrees, 36), 0) << degrees;
    EXPECT_EQ(VxComponentRotationMapper::frameForAngle(std::nanf(""), 36), 0);
    // An animation without frames must not lead to a division by its count.
    EXPECT_EQ(VxComponentRotationMapper::frameForAngle(90.0f, 0), 0);
}

TEST_F(VxComponentRotationMapperTest, ItStartsAtTheFirstUpdateWithTimeNeverOnASpawnerAndItsResetUprightsTheObject)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {mapper()});
        ASSERT_NE(object, nullptr);
        auto* mapped = behaviour<VxComponentRotationMapper>(object);
        // A character has not started its components yet when it is handed over, so it is stepped
        // by hand; the other carriers are expected to be running already.
        if (kind == Carrier::kCharacter) {
            object->update(0.0f);
            EXPECT_FALSE(mapped->isEnabled()) << "no time yet";
            object->update(1.0f / 60.0f);
        }
        EXPECT_TRUE(mapped->isEnabled());
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualRotation), 1u);
        object->setRotation(30.0f);
        object->resetComponents();
        EXPECT_EQ(object->getRotation(), 0.0f);
        object->setState(VxPObject::kStateRemoved);
        frame();
    }

    VxPObjectAssetUnit* spawner = unit(Vec2(300.0f, 300.0f), unitAsset({mapper()}));
    ASSERT_NE(spawner, nullptr);
    spawner->setSpawner(true);
    frames(2);
    auto* mapped = behaviour<VxComponentRotationMapper>(spawner);
    EXPECT_FALSE(mapped->isEnabled());
    EXPECT_EQ(spawner->stateVisuals().count(VxPObjectAsset::kVisualRotation), 0u);
    // No frame counts as shown here: -1 lies outside the indices 0 to 35 that angles select.
    EXPECT_EQ(mapped->shownFrame(), -1);
}
