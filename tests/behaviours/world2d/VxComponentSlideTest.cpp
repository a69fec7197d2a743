/*
 * Checks a slide that is active while its control is held: the object's collision box is swapped
 * for a smaller one, an extra animation layer is shown and the object cannot be moved. Press and
 * release act on the slide at once, while the layer's visibility is checked after a frame. The
 * second test adds a move that already holds the object, so the press is remembered and acted on
 * later. The box size is read from the physics body itself, which shows that the swap reached the
 * simulation.
 */
#include "behaviours/world2d/VxComponentSlide.h"

#include "VxBehaviourWorldFixture.h"
#include "behaviours/world2d/VxComponentMove.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentSlide.h"
#include "player/world2d/VxPAnimationObject.h"

#include <gtest/gtest.h>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <string>

using behaviourtest::Carrier;
using behaviourtest::kCarriers;
using engine::Vec2;

namespace {

class VxComponentSlideTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    // A slide on the action button with a 10 × 10 shape.
    std::shared_ptr<VxModelComponentSlide> slide()
    {
        auto model = makeModel<VxModelComponentSlide>("Slide");
        setText(model, "Event", "kEventButton");
        setShape(model, "Collision Shape", box(10.0f));
        setAnimation(model, "Animation", animation());
        setSound(model, "Slide Sound", tone());
        return model;
    }
    // The half width of the first fixture's box, in pixels.
    static float fixtureHalfWidth(const VxPObject* object)
    {
        const b2Fixture* fixture = object->getBody()->GetFixtureList();
        // A missing fixture and a shape that is not a polygon both end as null here, so the helper
        // answers 0, which matches neither expected width.
        const auto* polygon = dynamic_cast<const b2PolygonShape*>(fixture ? fixture->GetShape() : nullptr);
        if (!polygon)
            return 0.0f;
        // The largest x is the half width only for a box centred on the body's origin.
        float right = 0.0f;
        for (int i = 0; i < polygon->m_count; ++i)
            right = std::max(right, polygon->m_vertices[i].x);
        // Box2D holds the vertices in its own length unit, at 0.05 per pixel: a vertex at x = 0.25
        // gives 5 pixels, half of the slide's 10-pixel box.
        return right / 0.05f;
    }
};

} // namespace

TEST_F(VxComponentSlideTest, WhileHeldTheSlideShapeAndLayerStandInForTheObjectsOwn)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        VxPObjectAsset* object = carrier(kind, {slide()});
        ASSERT_NE(object, nullptr);
        auto* slider = behaviour<VxComponentSlide>(object);
        EXPECT_NEAR(fixtureHalfWidth(object), 10.0f, 0.01f);
        press(control("Button"));
        EXPECT_TRUE(slider->isEnabled());
        EXPECT_FALSE(object->isMovable());
        EXPECT_NEAR(fixtureHalfWidth(object), 5.0f, 0.01f);
        frame();
        EXPECT_TRUE(slider->slideAnimation()->isVisible());
        EXPECT_TRUE(object->isVisible()) << "the object stays visible";
        release(control("Button"));
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_TRUE(object->isMovable());
        EXPECT_NEAR(fixtureHalfWidth(object), 10.0f, 0.01f) << "the own shape is back";
        frame();
        EXPECT_FALSE(slider->slideAnimation()->isVisible());
        EXPECT_TRUE(object->isVisible());

        // Dying ends it where it is.
        press(nullptr);
        frame();
        object->setState(VxPObject::kStateDying);
        EXPECT_FALSE(slider->isEnabled());
        // Dying also drops the remembered press, otherwise the slide could start again from it.
        EXPECT_FALSE(slider->isHeld());
        EXPECT_FALSE(slider->slideAnimation()->isVisible());
        press(nullptr);
        EXPECT_FALSE(slider->isEnabled()) << "no slide while dying";
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentSlideTest, APressWhileAMoveHoldsTheObjectStartsTheSlideTheUpdateAfterTheMoveEnds)
{
    for (Carrier kind : kCarriers) {
        // The two runs differ only in whether the press outlasts the move, which decides if the
        // slide starts at all.
        for (bool stillHeld : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + (stillHeld ? " held" : " released"));
            auto move = makeModel<VxModelComponentMove>("Dash");
            setText(move, "Event", "kEventStart");
            setFloat(move, "Timeout", 0.1f);
            VxPObjectAsset* object = carrier(kind, {slide(), move});
            ASSERT_NE(object, nullptr);
            auto* slider = behaviour<VxComponentSlide>(object);
            auto* dash = behaviour<VxComponentMove>(object);
            // The move starts on its start event, so it needs this frame to take hold before the
            // press comes.
            frame();
            ASSERT_TRUE(dash->isEnabled());
            press(nullptr);
            EXPECT_FALSE(slider->isEnabled()) << "the move holds the object";
            // Held and enabled are separate states: the press is kept although the slide may not
            // start yet.
            EXPECT_TRUE(slider->isHeld());
            if (!stillHeld)
                release(nullptr);
            int updates = 0;
            // The limit of 20 keeps a move that fails to end from hanging the test; the assertion
            // after the loop then reports it. The slide has to stay off even in the update in
            // which the move ends.
            while (dash->isEnabled() && updates < 20) {
                frame();
                ++updates;
                EXPECT_FALSE(slider->isEnabled());
            }
            ASSERT_FALSE(dash->isEnabled());
            EXPECT_TRUE(object->isMovable());
            // This one further update is where a press that is still held turns into a slide.
            frame();
            EXPECT_EQ(slider->isEnabled(), stillHeld);
            EXPECT_NEAR(fixtureHalfWidth(object), stillHeld ? 5.0f : 10.0f, 0.01f);
            // Ends the hold so that it does not reach into the next run; in the released run it is
            // a second release.
            release(nullptr);
            object->setState(VxPObject::kStateRemoved);
            frame();
        }
    }
}
