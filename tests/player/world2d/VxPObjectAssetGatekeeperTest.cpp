/*
 * Places gatekeepers and characters in a running physics world and checks how a gatekeeper counts
 * contacts and removes a character. A contact reaches beginContact() through a physics step or by
 * a direct call; past the set amount it marks that character for removal, and the next frame
 * carries the removal out.
 */
#include "player/world2d/VxPObjectAssetGatekeeper.h"

#include "VxRunningWorldFixture.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectGatekeeper.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <string>

using engine::Vec2;
using playertest::attributeNamed;

namespace {

// Gatekeepers in the running world, with characters passing them.
class VxPObjectAssetGatekeeperTest : public playertest::VxRunningWorldFixture {
protected:
    // The amount is the number of contacts let through: with 2 the third one removes its
    // character.
    VxPObjectAssetGatekeeper* gatekeeper(float amount, const Vec2& position)
    {
        auto model = makeModel<VxModelObjectGatekeeper>("Gate");
        attributeNamed<VxAttributeFloat>(model, "Passed Amount")->setValue(amount, true);
        return place<VxPObjectAssetGatekeeper>(model, position);
    }
};

} // namespace

TEST_F(VxPObjectAssetGatekeeperTest, TheFactoryMakesATriggerBodyOfTheGatekeepersSquare)
{
    VxPObjectAssetGatekeeper* gate = gatekeeper(2.0f, Vec2(300, 300));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->objectType(), VxPObject::kTypeLogic);
    EXPECT_EQ(gate->collisionType(), 1);
    EXPECT_EQ(gate->passedCount(), 0);
    b2Body* body = gate->getBody();
    ASSERT_NE(body, nullptr);
    // Box2D makes no contact between two bodies when neither is dynamic, so a dynamic gate can
    // meet bodies of every type. Gravity scale 0 keeps it in place, and a sensor reports touches
    // without pushing anyone.
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetGravityScale(), 0.0f);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
}

TEST_F(VxPObjectAssetGatekeeperTest, TheContactsPastTheAmountRemoveTheirCharacterAtItsNextUpdate)
{
    VxPObjectAssetGatekeeper* gate = gatekeeper(2.0f, Vec2(300, 300));
    VxPObjectAssetCharacter* first = hero(Vec2(100, 300));
    VxPObjectAssetCharacter* second = hero(Vec2(100, 250));
    ASSERT_TRUE(gate && first && second);

    // The first character reaches the gate through the physics step.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100 && gate->passedCount() == 0; ++i) {
        // Moves the character 5 pixels nearer per frame, with 0.05 m to the pixel; the loop ends
        // at the first contact.
        first->getBody()->SetTransform(b2Vec2((100.0f + i * 5.0f) * 0.05f, 15.0f), 0.0f);
        frame();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("gatekeeper begin contact\n"), std::string::npos);
    EXPECT_EQ(gate->passedCount(), 1);
    EXPECT_EQ(first->pendingState(), VxPObject::kNoPendingState);

    // One character touching twice counts twice; a unit counts not at all.
    auto* unit = new VxPObjectAsset(makeModel<VxModelObjectAsset>());
    unit->setObjectType(VxPObject::kTypeUnit);
    gate->beginContact(unit, nullptr, 1);
    gate->beginContact(nullptr, nullptr, 1);
    EXPECT_EQ(gate->passedCount(), 1);
    unit->release();
    gate->beginContact(second, nullptr, 1);
    EXPECT_EQ(second->pendingState(), VxPObject::kNoPendingState);
    gate->beginContact(second, nullptr, 1);
    EXPECT_EQ(gate->passedCount(), 3);
    // The third contact exceeds the amount of 2, yet the state is still idle. Box2D forbids
    // destroying bodies during a step, when contacts are reported, so the removal waits as a
    // pending state.
    EXPECT_EQ(second->pendingState(), VxPObject::kStateRemoved);
    EXPECT_EQ(second->state(), VxPObject::kStateIdle);
    // The world lets go of the removed character in that frame.
    second->retain();
    frame();
    EXPECT_EQ(second->state(), VxPObject::kStateRemoved);
    second->release();
    EXPECT_EQ(charactersBesides(nullptr), std::vector<VxPObjectAssetCharacter*>{first});
}
