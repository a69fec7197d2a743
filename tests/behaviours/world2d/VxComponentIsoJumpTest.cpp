/*
 * Drives the isometric jump through simulated updates and checks the picture, the body and the
 * visuals the object shows. A test builds a carrier object around a jump model, presses a control,
 * runs updates and then reads the jump component. During a jump only the picture leaves the
 * ground; a death in mid-air is what hands its height over to the body and the node. Four of the
 * five tests loop over kCarriers, with the carriers taking turns in one fixture, while the event
 * table uses units alone.
 */
#include "behaviours/world2d/VxComponentIsoJump.h"

#include "VxBehaviourWorldFixture.h"
#include "core/VxLog.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "player/world2d/VxPAnimationObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using behaviourtest::Carrier;
using behaviourtest::kCarriers;
using engine::Vec2;

namespace {

// Tests take their model from jump() and adjust single properties before they build the carrier,
// so each test shows just the settings that matter to it.
class VxComponentIsoJumpTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    // A jump bound to the control "Jump", with the defaults otherwise.
    static std::shared_ptr<VxModelComponentIsoJump> jump()
    {
        auto model = makeModel<VxModelComponentIsoJump>("Jump");
        setText(model, "Event", "kButton-Jump-0");
        // The flying picture and the ground picture get separate animations, because the tests
        // follow them separately: one rises while the other stays visible.
        setAnimation(model, "Animation", animation());
        setAnimation(model, "Ground", animation());
        return model;
    }
};

} // namespace

TEST_F(VxComponentIsoJumpTest, WithTheDefaultsThePictureRisesFallsAndIsPutBackOnThe46thUpdate)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {jump()});
        ASSERT_NE(object, nullptr);
        auto* jumper = behaviour<VxComponentIsoJump>(object);
        // Taken before the press, so that the comparison after the flight shows whether the jump
        // moved the body.
        const b2Vec2 ground = object->getBody()->GetPosition();
        engine::Node* button = control("Jump");
        // Press and release both come before the next update, yet the first update must find the
        // jump running: a short tap has to be remembered until then.
        press(button);
        release(button);
        const float step = 1.0f / 60.0f;
        float height = 0.0f;
        for (int update = 1; update <= 45; ++update) {
            frame();
            ASSERT_TRUE(jumper->isJumping()) << update;
            ASSERT_TRUE(jumper->isEnabled());
            EXPECT_EQ(object->currentVisualNode(), jumper->jumpAnimation());
            EXPECT_TRUE(jumper->groundAnimation()->isVisible());
            EXPECT_FALSE(object->isMovable());
            const float y = jumper->jumpAnimation()->getPosition().y;
            // The velocity of 50 adds 50 / 60, about 0.833, at each of the first 16 updates, which
            // puts the picture near 13.33. The 17th is the first update at which the velocity must
            // have dropped.
            if (update <= 16) {
                EXPECT_NEAR(y - height, 50.0f * step, 1e-4f) << "rising at full speed, update " << update;
            }
            if (update == 17) {
                EXPECT_LT(jumper->jumpVelocity().y, 50.0f) << "gravity after the first quarter second";
            }
            height = y;
        }
        // At full speed throughout, 45 updates would give 37.5, so 26.2 also checks how strongly
        // gravity slows the picture.
        EXPECT_NEAR(height, 26.2f, 0.1f);
        EXPECT_EQ(object->getBody()->GetPosition(), ground) << "the body stays on the ground";
        // This is the 46th update. The 45 before it fill 45 / 60 = 0.75 seconds, and the jump ends
        // here wherever the picture is, with its offset set back to zero.
        frame();
        EXPECT_FALSE(jumper->isJumping()) << "the duration has passed";
        EXPECT_EQ(jumper->jumpAnimation()->getPosition(), Vec2::ZERO);
        EXPECT_FALSE(jumper->jumpAnimation()->isVisible());
        EXPECT_FALSE(jumper->groundAnimation()->isVisible());
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualIsoJump), 0u);
        EXPECT_TRUE(object->isMovable());
        EXPECT_EQ(object->state(), VxPObject::kStateIdle);
        // The next carrier of the loop is built in the same fixture, so this one is marked removed
        // and given one more update first.
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentIsoJumpTest, ASecondJumpOfTheSequenceAndAContinuousJump)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        auto model = jump();
        setFloat(model, "Jump Count", 2.0f);
        auto again = tone();
        setSound(model, "Double Jump Sound", again);
        VxPObjectAsset* object = carrier(kind, {model});
        ASSERT_NE(object, nullptr);
        auto* jumper = behaviour<VxComponentIsoJump>(object);
        engine::Node* button = control("Jump");
        press(button);
        release(button);
        frames(20);
        // Gravity must already have slowed the picture, or the check for 50 after the second press
        // would pass without any restart.
        ASSERT_LT(jumper->jumpVelocity().y, 50.0f);
        EXPECT_FALSE(playing(again));
        press(button);
        release(button);
        frame();
        EXPECT_TRUE(playing(again));
        EXPECT_EQ(jumper->jumpCount(), 2);
        EXPECT_FLOAT_EQ(jumper->jumpVelocity().y, 50.0f) << "the velocity starts again";
        // Each jump of a sequence adds its own entry under the same key, so two jumps in the air
        // mean two entries.
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualIsoJump), 2u);
        // A third press with a jump count of 2 must be ignored: the count stays at 2 and no new
        // jump begins.
        press(button);
        release(button);
        frame();
        EXPECT_EQ(jumper->jumpCount(), 2) << "the sequence has had its jumps";
        // The limit of 60 updates keeps a jump that never lands from hanging the test; the check
        // after the loop then fails instead.
        for (int i = 0; i < 60 && jumper->isJumping(); ++i)
            frame();
        EXPECT_FALSE(jumper->isJumping());
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualIsoJump), 0u) << "the landing removes both";
        EXPECT_EQ(jumper->jumpAnimation()->getParent(), nullptr);
        object->setState(VxPObject::kStateRemoved);
        frame();
    }

    // Held with "Continuous Jump", the jump starts again after the landing.
    auto model = jump();
    setBool(model, "Continuous Jump", true);
    VxPObjectAsset* object = carrier(Carrier::kUnit, {model});
    auto* jumper = behaviour<VxComponentIsoJump>(object);
    // The control is deliberately not released, since holding it is what makes the jump repeat.
    press(control("Jump"));
    frames(45);
    ASSERT_GT(jumper->jumpAnimation()->getPosition().y, 20.0f);
    // On the 46th update the landing and the new start happen together. The picture is back at
    // zero while the object is already jumping, and the count reads 1 because a new sequence has
    // begun, not a second jump of the old one.
    frame();
    EXPECT_TRUE(jumper->isJumping()) << "landed and, held, jumping again";
    EXPECT_EQ(jumper->jumpAnimation()->getPosition(), Vec2::ZERO);
    EXPECT_EQ(jumper->jumpCount(), 1);
}

TEST_F(VxComponentIsoJumpTest, ASynchronisedPictureShowsTheFrameOfItsVelocity)
{
    // The frames spread over the swing from the start velocity to its negative. With 30 frames, 25
    // is a quarter of the way from 50 to -50, and a quarter of 30 is 7.5, which gives frame 7. A
    // velocity past the end, such as -80, stays at the last frame, 29, and a start of 0 gives
    // frame 0.
    const struct {
        float start;
        float velocity;
        int frame;
    } cases[] = {
        {50.0f, 50.0f, 0}, {50.0f, 0.0f, 15}, {50.0f, -50.0f, 29}, {50.0f, -80.0f, 29},
        {50.0f, 25.0f, 7}, {0.0f, 0.0f, 0},   {-50.0f, 50.0f, 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VxComponentIsoJump::synchronisedFrame(c.start, c.velocity, 30), c.frame)
            << c.start << " " << c.velocity;

    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        auto model = jump();
        setBool(model, "Syncronize Animation", true);
        setAnimation(model, "Animation", animation(1.0f, 2));
        // Long enough for the picture to come back down.
        setFloat(model, "Jump Duration", 3.0f);
        VxPObjectAsset* object = carrier(kind, {model});
        ASSERT_NE(object, nullptr);
        auto* jumper = behaviour<VxComponentIsoJump>(object);
        press(control("Jump"));
        frame();
        EXPECT_EQ(jumper->shownFrame(), 0) << "rising at full speed";
        std::vector<int> shown;
        // The loop runs at most 150 updates, 2.5 seconds, which is less than the duration of 3. A
        // jump that ends within it has therefore ended by coming down and not by running out of
        // time. Each frame is recorded before the update, so the last entry belongs to the last
        // moment in the air.
        for (int i = 0; i < 150 && jumper->isJumping(); ++i) {
            shown.push_back(jumper->shownFrame());
            frame();
        }
        EXPECT_FALSE(jumper->isJumping()) << "back down";
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the frames follow the falling velocity";
        // The velocity changes in steps and may skip exactly zero, so either of the two middle
        // frames is accepted.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int frame) { return frame >= 14 && frame <= 15; }))
            << "half the frames at the top";
        EXPECT_EQ(shown.back(), 29) << "the last frame, not one past it";
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentIsoJumpTest, DyingMidJumpLiftsTheObjectToItsPicture)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {jump()});
        ASSERT_NE(object, nullptr);
        auto* jumper = behaviour<VxComponentIsoJump>(object);
        press(control("Jump"));
        // Ten updates at full speed lift the picture by about 8.33, well clear of the minimum of 5
        // and still before gravity sets in.
        frames(10);
        const float h = jumper->jumpAnimation()->getPosition().y;
        ASSERT_GT(h, 5.0f);
        const b2Vec2 body = object->getBody()->GetPosition();
        const float nodeY = object->getPosition().y;
        // The effects are checked without another update, so the state change itself has to end
        // the jump and move the object.
        object->setState(VxPObject::kStateDying);
        EXPECT_FALSE(jumper->isJumping());
        // The body counts in physics units, 0.05 for each unit of the picture: a height of 8.33
        // lifts the body by about 0.417 and the node by the full 8.33. The picture's own offset
        // returns to zero, so the height is not counted twice.
        EXPECT_NEAR(object->getBody()->GetPosition().y, body.y + h * 0.05f, 1e-4f);
        EXPECT_FLOAT_EQ(object->getBody()->GetPosition().x, body.x);
        EXPECT_NEAR(object->getPosition().y, nodeY + h, 1e-3f);
        EXPECT_EQ(jumper->jumpAnimation()->getPosition(), Vec2::ZERO);
        EXPECT_FALSE(jumper->jumpAnimation()->isVisible());
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualIsoJump), 0u);
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentIsoJumpTest, TheEventNamesTheControlKindNameAndModeThatStartAJump)
{
    enum class Kind {
        kButtonControl,
        kPlainButton,
        kSwitch,
        kSwipe,
    };
    // An event reads as kind, name and mode, and all three must match. The second row fails on the
    // name and the third on the kind of control, though name and code fit. For a swipe of mode 2,
    // code 15 starts the jump and code 13 does not.
    const struct {
        const char* event;
        Kind kind;
        const char* name;
        int code;
        bool jumps;
    } cases[] = {
        {"kButton-Jump-0", Kind::kButtonControl, "Jump", 11, true},
        {"kButton-Jump-0", Kind::kButtonControl, "Run", 11, false},
        {"kButton-Jump-0", Kind::kPlainButton, "Jump", 11, false},
        {"kButton-Jump-1", Kind::kButtonControl, "Jump", 12, true},
        {"kSwitch-Lever-0", Kind::kSwitch, "Lever", 11, true},
        {"kSwipe-Flick-2", Kind::kSwipe, "Flick", 15, true},
        {"kSwipe-Flick-2", Kind::kSwipe, "Flick", 13, false},
        {"kSwipe-Flick-", Kind::kSwipe, "Flick", 13, false},
        {"kOther-Jump-0", Kind::kButtonControl, "Jump", 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.name + " " + std::to_string(c.code));
        auto model = jump();
        setText(model, "Event", c.event);
        std::vector<std::string> lines;
        // The lines are captured only while the object is built, which is when a malformed event
        // is reported. The earlier target is put back straight afterwards, because the local
        // vector dies with this pass of the loop.
        std::vector<std::string>* before = captureLogLines(&lines);
        VxPObjectAsset* object = carrier(Carrier::kUnit, {model});
        captureLogLines(before);
        ASSERT_NE(object, nullptr);
        const bool malformed = std::string(c.event) == "kSwipe-Flick-";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("swipe") != std::string::npos; }),
                  malformed ? 1 : 0);
        engine::Node* source = c.kind == Kind::kButtonControl ? control(c.name)
                               : c.kind == Kind::kPlainButton ? control<VxModelObjectButton>(c.name)
                               : c.kind == Kind::kSwitch      ? control<VxModelObjectButtonSwitch>(c.name)
                                                              : control<VxModelObjectSwipeControl>(c.name);
        // The swipe event without a mode is tried with each code from 13 to 16, to show that none
        // of them starts a jump. The other rows send their single code.
        for (int code = malformed ? 13 : c.code; code <= (malformed ? 16 : c.code); ++code)
            screen->inputController()->emitAction(source, code, 0);
        frame();
        EXPECT_EQ(behaviour<VxComponentIsoJump>(object)->isJumping(), c.jumps);
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}
