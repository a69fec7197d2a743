/*
 * Feeds numbers that are not finite or too large to the guard's calls on a Box2D world and on game
 * data. The first test runs each entry of one table through the calls, then compares the body and
 * the world's gravity with their starting state, so a call that reports failure but still changes
 * something is caught. The second captures stderr around the data reader and compares the whole
 * text, so wording, order and number of lines all count.
 */
#include "player/world2d/VxPhysicsGuard.h"

#include "models/objects/VxModelObject.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Numbers Box2D must never get, and what each stands for.
const struct {
    const char* what;
    // The last entry bounds the limit from above: 1.01e7 must fail, while the first test accepts
    // 1.0e7 in size.
    float value;
} kUnusable[] = {
    {"not a number", std::nanf("")},  {"infinity", kInfinity}, {"minus infinity", -kInfinity}, {"3e38", 3e38f},
    {"just past the limit", 1.01e7f},
};

class CountingRay : public b2RayCastCallback {
public:
    // Returning 1 lets a Box2D ray go on at full length past each fixture. The test looks only at
    // what the guard returns, not at hits.
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override { return 1.0f; }
};

} // namespace

TEST(VxPhysicsGuard, CallsCarryingAnUnusableNumberAreSkippedAndTheBodyKeepsItsState)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(1.0f, 2.0f);
    b2Body* body = VxPhysicsGuard::createBody(&world, definition);
    ASSERT_NE(body, nullptr);
    CountingRay ray;
    // The body rests at (1, 2), while the calls below carry zeros beside the bad number. A
    // half-applied call, such as moving to (0, 0) before refusing the angle, would therefore show
    // in the position check.
    for (const auto& c : kUnusable) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(VxPhysicsGuard::usable(c.value));
        EXPECT_FALSE(VxPhysicsGuard::setTransform(body, b2Vec2(c.value, 0.0f), 0.0f));
        EXPECT_FALSE(VxPhysicsGuard::setTransform(body, b2Vec2(0.0f, 0.0f), c.value));
        EXPECT_FALSE(VxPhysicsGuard::setLinearVelocity(body, b2Vec2(0.0f, c.value)));
        EXPECT_FALSE(VxPhysicsGuard::setAngularVelocity(body, c.value));
        EXPECT_FALSE(VxPhysicsGuard::setGravity(&world, b2Vec2(c.value, 0.0f)));
        EXPECT_FALSE(VxPhysicsGuard::rayCast(&world, &ray, b2Vec2(0.0f, 0.0f), b2Vec2(c.value, 1.0f)));
        // A step that ran would let gravity of -10 change the body's velocity, so the zero
        // velocity expected below also shows that no step took place.
        EXPECT_FALSE(VxPhysicsGuard::step(&world, c.value, 6, 6));
        EXPECT_EQ(body->GetPosition(), b2Vec2(1.0f, 2.0f));
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(world.GetGravity(), b2Vec2(0.0f, -10.0f));

        // A definition's unusable position, angle or velocity becomes 0.
        b2BodyDef bad;
        bad.type = b2_dynamicBody;
        bad.position.Set(c.value, 3.0f);
        bad.angle = c.value;
        bad.linearVelocity.Set(1.0f, c.value);
        b2Body* made = VxPhysicsGuard::createBody(&world, bad);
        ASSERT_NE(made, nullptr);
        // One bad component clears the whole vector: (bad, 3) gives (0, 0) rather than (0, 3), and
        // the velocity (1, bad) gives (0, 0) as well.
        EXPECT_EQ(made->GetPosition(), b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(made->GetAngle(), 0.0f);
        EXPECT_EQ(made->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
        world.DestroyBody(made);
    }
    // Usable numbers pass; a ray of no length and a step back in time do not.
    EXPECT_TRUE(VxPhysicsGuard::setTransform(body, b2Vec2(-1.0e7f, 5.0f), 1.0f));
    EXPECT_EQ(body->GetPosition(), b2Vec2(-1.0e7f, 5.0f));
    EXPECT_TRUE(VxPhysicsGuard::rayCast(&world, &ray, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, -1.0f)));
    // Start and end are equal, which leaves the ray without a direction; Box2D asserts on such a
    // ray.
    EXPECT_FALSE(VxPhysicsGuard::rayCast(&world, &ray, b2Vec2(2.0f, 2.0f), b2Vec2(2.0f, 2.0f)));
    EXPECT_FALSE(VxPhysicsGuard::step(&world, -1.0f / 60.0f, 6, 6));
    EXPECT_TRUE(VxPhysicsGuard::step(&world, 1.0f / 60.0f, 6, 6));
}

TEST(VxPhysicsGuard, AnUnusableValueOfGameDataGivesItsDefaultWithOneLinePerModelAndAttribute)
{
    auto model = makeModel<VxModelObject>("Crate");
    model->setId(77);
    testing::internal::CaptureStderr();
    // The second round must give the defaults again but add no lines, so four refused values leave
    // two lines in the log.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(VxPhysicsGuard::fromData(std::nanf(""), 4.0f, *model, "Speed"), 4.0f);
        // The good component 1 is not kept: the default replaces the vector as a whole. The last
        // argument scales only the check, not the result: 1e8 × 0.05 is 5e6, under the limit, and
        // 1e8 itself comes back.
        EXPECT_EQ(VxPhysicsGuard::fromData(engine::Vec2(kInfinity, 1.0f), engine::Vec2(2.0f, 3.0f), *model, "Position",
                                           0.05f),
                  engine::Vec2(2.0f, 3.0f));
    }
    // In pixels, 1e8 is within what the physics takes at 0.05 m a pixel.
    EXPECT_EQ(VxPhysicsGuard::fromData(engine::Vec2(1.0e8f, 0.0f), engine::Vec2(), *model, "Position", 0.05f),
              engine::Vec2(1.0e8f, 0.0f));
    EXPECT_EQ(VxPhysicsGuard::fromData(5.0f, 4.0f, *model, "Speed"), 5.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[VxPhysicsGuard] VxModelObject 77 \"Crate\": \"Speed\" is not a usable number; its default is "
                   "used instead\n"
                   "[VxPhysicsGuard] VxModelObject 77 \"Crate\": \"Position\" is not a usable number; its default is "
                   "used instead\n");
}
