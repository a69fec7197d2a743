/*
 * Checks how health falls, when a hit counts and how an object dies, on characters and units in a
 * running world. Two kinds of time are kept apart: the window in which further hits are ignored is
 * measured on the tick clock, which the fixture replaces with its own now, while the death
 * countdown and the damage animation advance with frame(). A test can therefore move one without
 * the other.
 */
#include "behaviours/world2d/VxComponentHealth.h"

#include "VxBehaviourWorldFixture.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/components/VxModelComponentHealth.h"
#include "player/world2d/VxPAnimationObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using behaviourtest::Carrier;
using behaviourtest::kCarriers;
using engine::Vec2;

namespace {

// 100 ns ticks in a second.
constexpr std::int64_t kSecond = 10000000;

class VxComponentHealthTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    void SetUp() override
    {
        VxBehaviourWorldFixture::SetUp();
        // The clock is static and the lambda holds this fixture, so it must not outlive it; the
        // base TearDown sets the clock back to null.
        VxComponentHealth::setTickClock([this] { return now; });
    }
    static std::shared_ptr<VxModelComponentHealth> health(float value, float deathDelay = 0.0f)
    {
        auto model = makeModel<VxModelComponentHealth>("Health");
        setFloat(model, "Health", value);
        setFloat(model, "Death Delay", deathDelay);
        return model;
    }

    // Never set back within a test, so the loops measure from its current value or add to it.
    std::int64_t now = 5 * kSecond;
};

} // namespace

TEST_F(VxComponentHealthTest, HitsWithinTheDelayOfTheLastCountedHitAreIgnored)
{
    // Hits of 1 with a delay of 0.5 s, at these times after the first.
    const struct {
        // The window runs from the last counted hit: 0.6 counts although it is just 0.4 s after
        // the ignored hit at 0.2. Its end is included, as 1.1 is exactly 0.5 s after 0.6. The hit
        // at 5.0 is far outside the window but finds no health left.
        double at;
        bool counted;
        std::int32_t left;
    } hits[] = {{0.0, true, 2}, {0.2, false, 2}, {0.6, true, 1}, {0.6, false, 1}, {1.1, true, 0}, {5.0, false, 0}};
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {health(3.0f, 10.0f)});
        ASSERT_NE(object, nullptr);
        auto* kept = object->healthComponent();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->health(), 3);
        const std::int64_t start = now;
        for (const auto& hit : hits) {
            now = start + static_cast<std::int64_t>(hit.at * kSecond);
            EXPECT_EQ(kept->takeDamage(1, 0.5f), hit.counted) << hit.at;
            EXPECT_EQ(kept->health(), hit.left) << hit.at;
        }
        EXPECT_TRUE(kept->isDying());
        // The next carrier is placed at the same point, so this one is marked as removed and given
        // an update first.
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentHealthTest, OddAmountsAndDelaysKeepTheHealthAndTheWindowInRange)
{
    // A negative amount heals, even above the starting value: 3 + 5 = 8. The smallest 32-bit
    // amount would overflow the sum, so health stops at the largest value. A delay that is NaN,
    // negative or infinite leaves no window a second later, while the huge but finite 3.0e38 still
    // blocks.
    const struct {
        float health;
        std::int32_t amount;
        float delay;
        std::int32_t left;
        bool nextCounts;
    } cases[] = {
        {0.0f, 0, 0.0f, 1, true}, // at least 1
        {3.0f, -5, 0.0f, 8, true},
        {2147483000.0f, std::numeric_limits<std::int32_t>::min(), 0.0f, std::numeric_limits<std::int32_t>::max(), true},
        {3.0f, 1, std::numeric_limits<float>::quiet_NaN(), 2, true},
        {3.0f, 1, -4.0f, 2, true},
        {3.0f, 1, std::numeric_limits<float>::infinity(), 2, true},
        {3.0f, 1, 3.0e38f, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " " + std::to_string(c.amount) + " " + std::to_string(c.delay));
        VxPObjectAsset* object = carrier(Carrier::kUnit, {health(c.health)});
        ASSERT_NE(object, nullptr);
        auto* kept = object->healthComponent();
        // The row with amount 0 skips this hit, so it shows the starting health alone, raised from
        // 0 to 1.
        if (c.amount != 0) {
            EXPECT_TRUE(kept->takeDamage(c.amount, c.delay));
        }
        EXPECT_EQ(kept->health(), c.left);
        now += kSecond;
        // An amount of 0 asks whether a hit would count without changing health. Its own delay is
        // 0, so a refusal comes from the delay of the earlier hit.
        EXPECT_EQ(kept->takeDamage(0, 0.0f), c.nextCounts) << "a second later";
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentHealthTest, TheKillingHitMarksTheObjectToDieOneUpdateAfterTheDeathDelay)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {health(1.0f, 1.0f)});
        ASSERT_NE(object, nullptr);
        auto* kept = object->healthComponent();
        EXPECT_TRUE(kept->takeDamage(5, 0.0f));
        EXPECT_EQ(kept->health(), 0);
        EXPECT_TRUE(kept->isDying());
        // Moves only the tick clock. The hit is refused for lack of health, and the death
        // countdown of 1 s has not moved.
        now += 2 * kSecond;
        EXPECT_FALSE(kept->takeDamage(1, 0.0f)) << "no health left";
        // 60 updates of 1/60 s leave a sliver of the second in single
        // precision.
        frames(60);
        EXPECT_NE(object->state(), VxPObject::kStateDying);
        EXPECT_GT(kept->deathCountdown(), 0.0f);
        frame();
        EXPECT_EQ(object->state(), VxPObject::kStateDying);
        // isDying() covers just the countdown, so it turns false once the object itself has the
        // dying state.
        EXPECT_FALSE(kept->isDying());
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentHealthTest, ACountedHitShowsTheDamageLayerUntilItsEndAndPlaysTheSound)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        auto model = health(3.0f);
        setAnimation(model, "Taking Damage Anim.", animation(0.5f));
        auto sound = tone();
        setSound(model, "Taking Damage Sound", sound);
        VxPObjectAsset* object = carrier(kind, {model});
        ASSERT_NE(object, nullptr);
        auto* kept = object->healthComponent();
        VxPAnimationObject* layer = kept->damageAnimation();
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->isVisible());
        EXPECT_TRUE(kept->takeDamage(1, 0.0f));
        EXPECT_NE(object->currentVisualNode(), layer) << "at the next update";
        frame();
        EXPECT_EQ(object->currentVisualNode(), layer);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_TRUE(playing(sound));
        // With the update above this makes 26 of 1/60 s, about 0.43 s of the 0.5 s animation. The
        // ten after it bring 0.6 s, past the end.
        frames(25);
        EXPECT_EQ(object->currentVisualNode(), layer) << "still playing";
        frames(10);
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualDamage), 0u) << "gone at its end";
        EXPECT_FALSE(layer->isVisible());
        // The layer has left the node tree but is not thrown away: the second hit below shows the
        // same one.
        EXPECT_EQ(layer->getParent(), nullptr);
        // Dying takes it away at once.
        now += kSecond;
        EXPECT_TRUE(kept->takeDamage(1, 0.0f));
        frame();
        EXPECT_EQ(object->currentVisualNode(), layer);
        // No frame() follows before the check, as the state change itself must remove the layer.
        object->setState(VxPObject::kStateDying);
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualDamage), 0u);
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentHealthTest, TheContactDamageRuleReachesTheHealthThroughRealContacts)
{
    // A character of health 3 touched, again and again, by a hazard whose
    // damage is 1 with a delay of 0.5 s.
    VxPObjectAsset* victim = carrier(Carrier::kCharacter, {health(3.0f)});
    ASSERT_NE(victim, nullptr);
    auto damage = makeModel<VxModelComponentDamage>("Damage");
    setFloat(damage, "Damage", 1.0f);
    setFloat(damage, "Damage delay", 0.5f);
    VxPObjectAssetUnit* hazard = unit(Vec2(300.0f, 420.0f), unitAsset({damage}), "kNoCollision", "kDestroyCollision");
    ASSERT_NE(hazard, nullptr);
    frame();
    auto* kept = victim->healthComponent();
    const std::int64_t start = now;
    // The hazard comes down onto the character at these times, and away
    // again. The character dies in the update of the third counted hit
    // (its "Death Delay" is 0).
    const struct {
        // From health 3, the touch at 0.2 falls within 0.5 s of the first and is ignored. Those at
        // 0.6 and 1.2 each come 0.6 s after the last counted one, giving 1 and then 0.
        double at;
        std::int32_t left;
        bool dead;
    } touches[] = {{0.0, 2, false}, {0.2, 2, false}, {0.6, 1, false}, {1.2, 0, true}};
    for (const auto& touch : touches) {
        SCOPED_TRACE(touch.at);
        now = start + static_cast<std::int64_t>(touch.at * kSecond);
        // Body positions are in world units of 20 points, so (15, 15) is the character's (300,
        // 300). Box2D finds the contact in its next step, hence the frame() after it.
        hazard->getBody()->SetTransform(b2Vec2(15.0f, 15.0f), 0.0f);
        frame();
        EXPECT_EQ(kept->health(), touch.left);
        EXPECT_EQ(victim->state() == VxPObject::kStateDying, touch.dead);
        // Back at (300, 420), clear of the character, so that the contact ends and the next
        // descent begins a new one.
        hazard->getBody()->SetTransform(b2Vec2(15.0f, 21.0f), 0.0f);
        frame();
    }
}
