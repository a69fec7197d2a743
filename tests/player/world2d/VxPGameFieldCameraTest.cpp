/*
 * Drives the camera step by step and checks where one update leaves the field, the last move and
 * the registered actor. Each test sets game speed, angle, smoothing or edge rules, gives a target
 * in field coordinates and calls update(). The field's position runs against the camera's move, so
 * a camera move of (5, 0) shows as a position of (-5, 0). The gameplay settings, the input
 * controller and the director's view are shared by the whole process, so the fixture rebuilds them
 * before a test and puts them back afterwards.
 */
#include "player/world2d/VxPGameFieldCamera.h"

#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeRect.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/input/VxPInputController.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAsset.h"
#include "support/VxModelSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

using engine::Director;
using engine::Rect;
using engine::Vec2;

namespace {

// An actor that counts how often it was told to die.
class CountingActor : public VxPObjectAsset {
public:
    CountingActor() : VxPObjectAsset(makeModel<VxModelObjectAssetCharacter>("Actor")) {}
    void setState(std::int32_t state) override
    {
        // Counts the request before the base class handles it, so a second dying request in the
        // same update would show as 2 even if the state did not change.
        if (state == kStateDying) {
            ++deaths;
        }
        VxPObjectAsset::setState(state);
    }
    int deaths = 0;
};

// A camera over a 1136 × 640 window whose world model's frame is the whole
// window; the game speed is 0 unless a test sets it, so only the follow
// correction moves the camera. One actor with a body at (0, 0) is registered
// with the input controller and shows the characters' shifts and deaths.
class VxPGameFieldCameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view = new engine::GLView();
        // Window and design resolution are equal, so one design unit is one pixel and the expected
        // numbers need no scaling.
        m_view->setFrameSize(1136, 640);
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        // The general settings come first because the gameplay settings are refilled from them;
        // speed and angle are set last, or the refill would overwrite them.
        VxModelGeneralSettings::resetShared();
        settings()->resetFromGeneralSettings();
        settings()->setGameSpeed(0.0f);
        settings()->setGameplayAngleDirection(0.0f);

        // A fresh controller holds no characters from an earlier test, so the actor added below is
        // the one the edge rules act on.
        VxPInputController::destroyInstance();
        controller = VxPInputController::getInstance();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        body = world.CreateBody(&def);
        actor = new CountingActor();
        actor->setBody(body);
        controller->addCharacter(actor);

        model = makeModel<VxModelScreenScene>("World");
        camera = VxPGameFieldCamera::create();
        camera->retain();
        camera->setModel(model);
    }
    void TearDown() override
    {
        camera->release();
        // The controller goes before the actor that was registered with it. The body is then
        // detached, not destroyed, because it belongs to the world member, which outlives this
        // function.
        VxPInputController::destroyInstance();
        actor->setBody(nullptr);
        actor->release();
        settings()->resetFromGeneralSettings();
        Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    static VxPGameplaySettings* settings() { return VxPGameplaySettings::getInstance(); }

    // Sets "Object Frame State 1" to "Object Frame State 4".
    void setRules(const std::array<int, 4>& rules)
    {
        // The attribute names count from 1 while the array counts from 0, so rules[2] goes to
        // "Object Frame State 3", the lower side. A failed assertion leaves only this helper, not
        // the test that called it.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Object Frame State " + std::to_string(i + 1);
            auto* attribute = dynamic_cast<VxAttributeFrameEdgeState*>(model->attribute(name));
            ASSERT_NE(attribute, nullptr) << name;
            attribute->setValue(static_cast<VxObjectFrameEdgeState>(rules[i]), true);
        }
    }

    // How far the input controller moved the actor, in pixels.
    Vec2 actorShift() const { return Vec2(body->GetPosition().x * 20.0f, body->GetPosition().y * 20.0f); }

    engine::GLView* m_view = nullptr;
    // There is no gravity and no test steps the world, so the body's position changes only when it
    // is set directly. One Box2D unit counts as 20 pixels here: a shift of 30 pixels is a body
    // position of 1.5.
    b2World world{b2Vec2(0, 0)};
    b2Body* body = nullptr;
    CountingActor* actor = nullptr;
    VxPInputController* controller = nullptr;
    std::shared_ptr<VxModelScreenScene> model;
    VxPGameFieldCamera* camera = nullptr;
};

void expectVec(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

} // namespace

// A camera without a model keeps an empty frame even after resetFrame(). With a model, the
// rectangle's fractions are multiplied by the window size: 0.25 × 1136 = 284, 0.5 × 640 = 320, and
// the size becomes 568 × 160. resetFrame() also clears the target and the last move.
TEST_F(VxPGameFieldCameraTest, StartsEmptyAndSizesItsFrameFromTheModelInWindowPixels)
{
    VxPGameFieldCamera* bare = VxPGameFieldCamera::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->frameRect().size.width, 0.0f);
    EXPECT_EQ(bare->target(), Vec2::ZERO);
    EXPECT_EQ(bare->lastMove(), Vec2::ZERO);
    EXPECT_EQ(bare->smoothing(), 1.0f);
    EXPECT_EQ(bare->model(), nullptr);
    bare->resetFrame();
    EXPECT_EQ(bare->frameRect().size.width, 0.0f);

    // The value is written in place through the reference, and the resetFrame() below makes the
    // camera take it up.
    dynamic_cast<VxAttributeRect*>(model->attribute("Object Frame Rect"))->value() = Rect(0.25f, 0.5f, 0.5f, 0.25f);
    camera->setTarget(Vec2(10, 10));
    camera->update(1.0f / 60.0f);
    camera->resetFrame();
    EXPECT_EQ(camera->frameRect().origin, Vec2(284, 320));
    EXPECT_EQ(camera->frameRect().size.width, 568.0f);
    EXPECT_EQ(camera->frameRect().size.height, 160.0f);
    EXPECT_EQ(camera->target(), Vec2::ZERO);
    EXPECT_EQ(camera->lastMove(), Vec2::ZERO);
}

// Angles turn clockwise, so 90 points down and the field moves up by 5. The speed is a distance
// per update: 5 gives 5 pixels although the step is 1/60 of a second.
TEST_F(VxPGameFieldCameraTest, ScrollsAgainstTheGameplayDirectionAtTheGameSpeed)
{
    struct Case {
        float angle;
        Vec2 position;
    };
    const Case cases[] = {{0.0f, Vec2(-5, 0)}, {90.0f, Vec2(0, 5)}, {180.0f, Vec2(5, 0)}};
    for (const Case& c : cases) {
        settings()->setGameplayAngleDirection(c.angle);
        settings()->setGameSpeed(5.0f);
        camera->setPosition(Vec2::ZERO);
        // This target lies well inside the frame, so no follow correction mixes with the
        // scrolling.
        camera->setTarget(Vec2(500, 300));
        camera->update(1.0f / 60.0f);
        expectVec(camera->getPosition(), c.position, "position");
        expectVec(camera->lastMove(), Vec2::ZERO - c.position, "last move");
    }
    EXPECT_EQ(actor->deaths, 0);
    expectVec(actorShift(), Vec2::ZERO, "no shift");
}

// The target's x of 1236 is 100 past the right border at 1136. A smoothing of 0.5 removes 50 of
// that in one update, and 1 removes all of it.
TEST_F(VxPGameFieldCameraTest, SmoothingRemovesItsShareOfTheOvershoot)
{
    for (float smoothing : {0.5f, 1.0f}) {
        camera->setPosition(Vec2::ZERO);
        camera->setSmoothing(smoothing);
        camera->setTarget(Vec2(1236, 300));
        camera->update(1.0f / 60.0f);
        expectVec(camera->getPosition(), Vec2(-100 * smoothing, 0), "position");
        expectVec(camera->lastMove(), Vec2(100 * smoothing, 0), "last move");
    }
    // Fully corrected, the target lies on the frame's right border: no further move.
    camera->update(1.0f / 60.0f);
    expectVec(camera->lastMove(), Vec2::ZERO, "settled");
}

// Rule 0 moves the camera after the target, 1 keeps the camera and pushes the characters back
// inside, and 2 kills them. A target at y -70 is 30 below the frame, so following gives position
// (0, 30) and holding gives shift (0, 30). A kill on one side cancels the follow or hold of the
// other, and two killing sides still count as one death.
TEST_F(VxPGameFieldCameraTest, EdgeRulesFollowHoldOrKillOnEachSide)
{
    // Rules are for "Object Frame State 1" to "4": above, right, below, left.
    // The frame reaches from y -40 (no banner) to 640.
    struct Case {
        const char* name;
        std::array<int, 4> rules;
        Vec2 target;
        Vec2 position;
        Vec2 shift;
        int deaths;
    };
    const Case cases[] = {
        {"below, hold", {0, 0, 1, 0}, Vec2(500, -70), Vec2(0, 0), Vec2(0, 30), 0},
        {"below, follow", {0, 0, 0, 0}, Vec2(500, -70), Vec2(0, 30), Vec2(0, 0), 0},
        {"above, hold", {1, 0, 0, 0}, Vec2(500, 700), Vec2(0, 0), Vec2(0, -60), 0},
        {"left, hold", {0, 0, 0, 1}, Vec2(-50, 300), Vec2(0, 0), Vec2(50, 0), 0},
        {"right, unknown rule follows", {0, 3, 0, 0}, Vec2(1236, 300), Vec2(-100, 0), Vec2(0, 0), 0},
        {"below held, right followed", {0, 0, 1, 0}, Vec2(1236, -70), Vec2(-100, 0), Vec2(0, 30), 0},
        {"below and right kill", {0, 2, 2, 0}, Vec2(1236, -70), Vec2(0, 0), Vec2(0, 0), 1},
        {"below followed, right kills", {0, 2, 0, 0}, Vec2(1236, -70), Vec2(0, 0), Vec2(0, 0), 1},
        {"below kills before a hold on the right", {0, 1, 2, 0}, Vec2(1236, -70), Vec2(0, 0), Vec2(0, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRules(c.rules);
        // Position, body, death count and state all carry over between rows, so each is reset;
        // otherwise a shift of 30 would add to the next row's result.
        camera->setPosition(Vec2::ZERO);
        body->SetTransform(b2Vec2(0, 0), 0);
        actor->setPosition(Vec2::ZERO);
        actor->deaths = 0;
        actor->setState(VxPObject::kStateIdle);
        camera->setTarget(c.target);
        camera->update(1.0f / 60.0f);
        expectVec(camera->getPosition(), c.position, "position");
        expectVec(actorShift(), c.shift, "shift");
        EXPECT_EQ(actor->deaths, c.deaths);
    }
}

// Only a target with both coordinates zero is ignored; (0, 7) is taken as a real one.
TEST_F(VxPGameFieldCameraTest, AZeroTargetKeepsTheLastOneWhileTheFieldScrolls)
{
    settings()->setGameSpeed(5.0f);
    camera->setTarget(Vec2(600, 300));
    camera->setTarget(Vec2::ZERO);
    EXPECT_EQ(camera->target(), Vec2(600, 300));
    camera->setTarget(Vec2(0, 7));
    EXPECT_EQ(camera->target(), Vec2(0, 7));
    camera->setTarget(Vec2(600, 300));
    // The field scrolls 5 px a step; after 120 steps the frame's left edge
    // reaches the kept target, which it then follows.
    for (int i = 0; i < 130; ++i) {
        camera->setTarget(Vec2::ZERO);
        camera->update(1.0f / 60.0f);
    }
    // From step 121 on, scrolling takes the field 5 further left and the follow brings it 5 back,
    // so the position stays at -600 and the last move is zero.
    expectVec(camera->getPosition(), Vec2(-600, 0), "held at the kept target");
    expectVec(camera->lastMove(), Vec2::ZERO, "scrolling undone by the follow");
}

// The target is 10 past the right border. Without alignment the correction stays horizontal
// whatever the gameplay angle; with it, the correction is turned by that angle, here 90 degrees
// clockwise.
TEST_F(VxPGameFieldCameraTest, AlignedBordersTurnTheCorrectionWithTheGameplayAngle)
{
    settings()->setGameplayAngleDirection(90.0f);
    camera->setTarget(Vec2(1146, 300));
    camera->update(1.0f / 60.0f);
    expectVec(camera->getPosition(), Vec2(-10, 0), "not aligned");

    dynamic_cast<VxAttributeBool*>(model->attribute("Align Camera Borders"))->setValue(true, true);
    // The target is still (1146, 300), so putting the field back at zero restores the same
    // overshoot of 10.
    camera->setPosition(Vec2::ZERO);
    camera->update(1.0f / 60.0f);
    // The correction (10, 0) is applied as (0, -10).
    expectVec(camera->getPosition(), Vec2(0, 10), "aligned");
}

TEST_F(VxPGameFieldCameraTest, WithoutABannerTheFrameReaches40PixelsLowerAndKeepsItsTop)
{
    dynamic_cast<VxAttributeRect*>(model->attribute("Object Frame Rect"))->value() = Rect(0.0f, 0.25f, 1.0f, 0.5f);
    // Setting the same model again makes the camera take up the changed rectangle.
    camera->setModel(model);
    struct Case {
        Vec2 target;
        Vec2 position;
    };
    // The rectangle covers y 160 to 480; the frame 120 to 480.
    const Case cases[] = {{Vec2(500, 120), Vec2(0, 0)},
                          {Vec2(500, 119), Vec2(0, 1)},
                          {Vec2(500, 480), Vec2(0, 0)},
                          {Vec2(500, 481), Vec2(0, -1)}};
    for (const Case& c : cases) {
        camera->setPosition(Vec2::ZERO);
        camera->setTarget(c.target);
        camera->update(1.0f / 60.0f);
        expectVec(camera->getPosition(), c.position, "position");
    }
}
