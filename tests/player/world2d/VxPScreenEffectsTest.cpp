/*
 * Checks the numbers behind the screen effects without drawing: the opacity a flash gives frame by
 * frame, the offset a shake gives the screen node, and the noise and line projection functions on
 * their own. The effects work on two plain nodes from the fixture, and the tests move time by
 * calling update() with a fixed step. The shake test calls noise1() itself for its expected
 * values, so it covers the scaling, while the noise test covers the noise.
 */
#include "player/world2d/VxPScreenEffects.h"

#include "engine/scene/Node.h"
#include "player/world2d/VxLineProjection.h"
#include "player/world2d/VxNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Effects on a plain screen node and a plain node standing for the flash
// sprite.
class VxPScreenEffectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen = engine::Node::create();
        // The fixture keeps its own reference to both nodes and gives it back in TearDown, so they
        // stay valid for the whole test.
        screen->retain();
        flashNode = engine::Node::create();
        flashNode->retain();
        flashNode->setOpacity(0);
        effects.attach(screen, flashNode);
    }
    void TearDown() override
    {
        flashNode->release();
        screen->release();
    }

    engine::Node* screen = nullptr;
    engine::Node* flashNode = nullptr;
    VxPScreenEffects effects;
};

} // namespace

TEST_F(VxPScreenEffectsTest, FlashStartsFullyWhiteAndFadesToNothingOverItsDuration)
{
    testing::internal::CaptureStderr();
    effects.flash(0.5f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[VxPScreenScene] - flash: 0.500000"), std::string::npos);

    effects.update(kFrame);
    EXPECT_EQ(flashNode->getOpacity(), 255);
    int previous = 255;
    // Half a second is 30 frames. A frame sets the opacity first and then takes its time off, so
    // the first shows 255 and the 30th, with 1/60 s of the 0.5 s left, shows 255 / 30 = 8.5.
    for (int frame = 2; frame <= 30; ++frame) {
        effects.update(kFrame);
        EXPECT_LT(flashNode->getOpacity(), previous) << frame;
        previous = flashNode->getOpacity();
    }
    EXPECT_NEAR(previous, 255.0 / 30.0, 1.0);
    // After half a second the opacity is about 0, and stays 0.
    effects.update(kFrame);
    // Taking a rounded 1/60 off 30 times may leave a sliver of time, hence 1 is still allowed in
    // this frame.
    EXPECT_LE(flashNode->getOpacity(), 1);
    for (int frame = 0; frame < 5; ++frame) {
        effects.update(kFrame);
        EXPECT_EQ(flashNode->getOpacity(), 0);
    }
}

TEST_F(VxPScreenEffectsTest, AZeroFlashHidesTheSpriteAtOnce)
{
    effects.flash(2.0f);
    effects.update(kFrame);
    ASSERT_EQ(flashNode->getOpacity(), 255);
    testing::internal::CaptureStderr();
    effects.flash(0.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[VxPScreenScene] - flash: 0.000000"), std::string::npos);
    EXPECT_EQ(flashNode->getOpacity(), 0);
    effects.update(kFrame);
    EXPECT_EQ(flashNode->getOpacity(), 0);
}

TEST_F(VxPScreenEffectsTest, ShakeKeepsFullStrengthUntilItsLastSecondThenFades)
{
    testing::internal::CaptureStderr();
    effects.shake(3.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[VxPScreenScene] - shake: 3.000000"), std::string::npos);

    // Each frame's offset is the noise at the remaining time, scaled by 70 and by
    // the remaining time capped at 1.
    float remaining = 3.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        effects.update(kFrame);
        const double amplitude = std::min(remaining, 1.0f);
        // The two axes read the noise at different places, or the screen would move along a
        // diagonal. In the first frame these are 203 * 16 = 3248 and 153 * 16 = 2448, both whole
        // numbers, so the shake starts from no offset.
        EXPECT_NEAR(screen->getPosition().x, noise1((remaining + 200.0f) * 16.0f) * 70.0 * amplitude, 1e-3) << frame;
        EXPECT_NEAR(screen->getPosition().y, noise1((remaining + 150.0f) * 16.0f) * 70.0 * amplitude, 1e-3) << frame;
        if (remaining > 1.0f) {
            largest = std::max({largest, std::fabs(screen->getPosition().x), std::fabs(screen->getPosition().y)});
        }
        // The noise test bounds the noise at 0.51, and 70 * 0.51 = 35.7.
        EXPECT_LE(std::fabs(screen->getPosition().x), 36.0f * amplitude) << frame;
        remaining -= kFrame;
    }
    // Full strength moves the screen by tens of pixels.
    EXPECT_GT(largest, 10.0f);

    // Once the time has run out the last, sub-pixel offset stays until a zero shake.
    effects.update(kFrame);
    effects.update(kFrame);
    const Vec2 last = screen->getPosition();
    EXPECT_LT(last.length(), 1.5f);
    effects.update(kFrame);
    EXPECT_EQ(screen->getPosition(), last);
    effects.shake(0.0f);
    EXPECT_EQ(screen->getPosition(), Vec2::ZERO);
    EXPECT_EQ(effects.shakeTime(), 0.0f);
}

TEST(VxNoiseTest, IsZeroAtWholeNumbersAndBoundedBetween)
{
    for (double x : {-5000.0, -3.0, -1.0, 0.0, 1.0, 17.0, 255.0, 256.0, 3216.0, 4000.0}) {
        EXPECT_EQ(noise1(x), 0.0) << x;
    }
    double largest = 0.0;
    for (int i = -2000; i < 2000; ++i) {
        // Runs from -274 to about 274 in steps of 0.137, so negative and fractional points are
        // covered.
        const double value = noise1(i * 0.137);
        ASSERT_TRUE(std::isfinite(value)) << i;
        largest = std::max(largest, std::fabs(value));
    }
    EXPECT_LE(largest, 0.51);
    EXPECT_GT(largest, 0.05);
    // The same point gives the same value: the tables are built once.
    EXPECT_EQ(noise1(12.34), noise1(12.34));
    // Beyond what a whole number can index there is no noise rather than a wild index.
    EXPECT_EQ(noise1(1e12), 0.0);
    EXPECT_EQ(noise1(std::nan("")), 0.0);
}

TEST(VxLineProjectionTest, GivesTheFootOfThePerpendicularAlsoOnVerticalLines)
{
    struct Case {
        const char* name;
        Vec2 a;
        Vec2 b;
        Vec2 p;
        Vec2 foot;
    };
    // In the diagonal case (2, 0) lies 2 / 2 = 1 times (1, 1) from the origin, so the foot is (1,
    // 1). The vertical cases have the same x at both points, where a slope would divide by zero.
    const Case cases[] = {
        {"horizontal", Vec2(0, 0), Vec2(10, 0), Vec2(3, 4), Vec2(3, 0)},
        {"diagonal", Vec2(0, 0), Vec2(1, 1), Vec2(2, 0), Vec2(1, 1)},
        {"point on the line", Vec2(0, 2), Vec2(4, 4), Vec2(2, 3), Vec2(2, 3)},
        {"vertical at the origin", Vec2(0, 0), Vec2(0, 10), Vec2(5, 3), Vec2(0, 3)},
        {"vertical far out", Vec2(500, 0), Vec2(500, 10), Vec2(510, 3), Vec2(500, 3)},
    };
    for (const Case& c : cases) {
        const Vec2 foot = projectPointOnLine(c.a, c.b, c.p);
        ASSERT_TRUE(std::isfinite(foot.x) && std::isfinite(foot.y)) << c.name;
        EXPECT_NEAR(foot.x, c.foot.x, 1e-2) << c.name;
        EXPECT_NEAR(foot.y, c.foot.y, 1e-2) << c.name;
    }
}
