/*
 * Touch and tilt events are sent through the director's dispatcher to on-screen controls, and the
 * effect is read on the far side of the input controller: in the key codes its bindings hear, or
 * in the state of the one character added to it. The fixture replaces shared state (the view, the
 * design size, the tick clock, the controllers) in SetUp and puts it back or destroys it in
 * TearDown, so a test leaves nothing for the next. Time moves only when a test says so, which
 * makes the swipe's time limit exact. The last test lets a screen build the controls from its
 * model instead of creating them one by one.
 */
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventAcceleration.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"
#include "models/objects/VxModelObjectAccelerometer.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectManipulator.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "models/screens/VxModelScreen.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/interface/VxPObjectAccelerometer.h"
#include "player/interface/VxPObjectButtonJoystick.h"
#include "player/interface/VxPObjectSwipeControl.h"
#include "player/screens/VxPScreen.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using engine::EventTouch;
using engine::Vec2;

namespace {

// One tick is 100 ns, so a step of 0.4 s moves the clock on by 4,000,000 ticks.
constexpr std::int64_t kTicksPerSecond = 10000000;

// The controls on a 1136 × 640 design area; one character listens through
// the input controller.
class VxOnScreenControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // View and design area have the same size, so one view unit is one design unit and no
        // scale enters the expected numbers. Just the y axis differs: a height of 320 is the
        // middle either way.
        m_view = new engine::GLView();
        m_view->setFrameSize(1136, 640);
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(m_view);
        VxModelController::getInstance()->clearAllModels();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxPGameplaySettings::getInstance()->setMoveSpeed(Vec2(1, 1));
        // An instance left from before would bring its own characters and bindings, so the one
        // fetched below has to be new.
        VxPInputController::destroyInstance();
        // The clock reads this fixture's own counter. As it captures the fixture, it must be taken
        // out again before the fixture goes, which TearDown does.
        VxPObjectSwipeControl::setTickClock([this] { return now; });

        auto model = makeModel<VxModelObjectAssetCharacter>("Hero");
        hero = new VxPObjectAssetCharacter(model);
        VxPInputController::getInstance()->addCharacter(hero);

        auto* settings = VxModelGeneralSettings::shared().get();
        // The general settings are shared between tests, so the values found here are kept for
        // TearDown. The pointers are borrowed from the settings and are not released.
        designSize = static_cast<VxAttributeSize*>(settings->attribute("Design Size"));
        savedDesign = designSize->value();
        designSize->value() = engine::Size(1136, 640);
        orientation = static_cast<VxModelGeneralSettings::VxAttributeOrientation*>(settings->attribute("Orientation"));
        savedOrientation = orientation->value();
    }

    // The order matters: the tilt control and the input controller go while the hero they drive
    // still exists, and the director lets go of the view before the fixture gives up its own
    // reference.
    void TearDown() override
    {
        designSize->value() = savedDesign;
        orientation->setValue(savedOrientation, true);
        VxPObjectAccelerometer::destroyInstance();
        VxPInputController::destroyInstance();
        hero->release();
        VxPObjectSwipeControl::setTickClock(nullptr);
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxModelController::getInstance()->clearAllModels();
        engine::Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    // One finger: began at a view location, then moved by offsets in view
    // units, each after the given seconds.
    struct Step {
        // Measured from where the finger went down, not from the step before: (31, 0) followed by
        // (120, 0) moves the finger 89 units further, not 120.
        Vec2 offset;
        double seconds;
    };
    void swipe(const Vec2& start, const std::vector<Step>& steps, bool lift = true)
    {
        engine::Touch finger;
        send(finger, EventTouch::EventCode::BEGAN, start);
        for (const Step& step : steps) {
            // The clock moves on before the event is sent, so the control sees the time at which
            // the finger arrived. Over several steps the seconds add up.
            now += static_cast<std::int64_t>(step.seconds * kTicksPerSecond);
            send(finger, EventTouch::EventCode::MOVED, start + step.offset);
        }
        if (lift) {
            // The finger lifts where it last was, with no extra movement; without steps that is
            // the start itself.
            send(finger, EventTouch::EventCode::ENDED, start + (steps.empty() ? Vec2::ZERO : steps.back().offset));
        }
    }
    // The same Touch has to serve a whole gesture, since it carries the earlier location from
    // which an increment is taken. The event lives on the stack and is dispatched at once, so a
    // test can check the result as soon as this returns.
    static void send(engine::Touch& finger, EventTouch::EventCode code, const Vec2& inView)
    {
        finger.setTouchInfo(0, inView, 640);
        EventTouch event(code, {&finger});
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    // Sends one reading, in the same immediate way as a touch. The axes that are not set keep the
    // defaults of the acceleration.
    static void tilt(double x, double y)
    {
        engine::Acceleration acceleration;
        acceleration.x = x;
        acceleration.y = y;
        engine::EventAcceleration event(acceleration);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    // A model with the two settings that joystick and tilt share, in the middle of the design area
    // unless told otherwise. M must have both attributes in the types named here; the swipe models
    // have their own setup in the tests.
    template <typename M>
    static std::shared_ptr<M> control(const char* style, float sensitivity, const Vec2& position = Vec2(568, 320))
    {
        auto model = makeModel<M>("Control");
        model->setPosition(position);
        boundAttribute<VxAttributeStringList>(*model, "Control Style")->setValue(style, true);
        boundAttribute<VxAttributeFloat>(*model, "Sensitivity")->setValue(sensitivity, true);
        return model;
    }

    // Members are destroyed after TearDown has returned, so the pool is still in place while
    // TearDown takes the controls and the hero apart.
    engine::AutoreleasePool m_pool;
    engine::GLView* m_view = nullptr;
    std::int64_t now = 1000 * kTicksPerSecond;
    VxPObjectAssetCharacter* hero = nullptr;
    VxAttributeSize* designSize = nullptr;
    engine::Size savedDesign;
    VxModelGeneralSettings::VxAttributeOrientation* orientation = nullptr;
    VxModelGeneralSettings::Orientation savedOrientation = VxModelGeneralSettings::kOrientationPortrait;
};

} // namespace

TEST_F(VxOnScreenControlsTest, ASwipeEmitsOneCodeWithinHalfASecond)
{
    auto model = makeModel<VxModelObjectSwipeControl>("Swipe");
    model->setPosition(Vec2(568, 320));
    VxPObjectSwipeControl* control = VxPObjectSwipeControl::create(model);
    std::vector<int> heard;
    std::vector<engine::Node*> values;
    VxPInputController* controller = VxPInputController::getInstance();
    for (int code : {13, 14, 15, 16}) {
        // Model ids do not matter: a swipe reaches every binding of its code.
        controller->bindKey(
            code, this,
            [&heard, &values, code](engine::Node* value) {
                heard.push_back(code);
                values.push_back(value);
            },
            999);
    }

    struct Case {
        const char* name;
        Vec2 start;
        std::vector<Step> steps;
        std::vector<int> codes;
    };
    // The rows fix the limits. A distance of 31 counts and 30 does not; 0.4 s is in time and 0.6 s
    // is late, even if the finger then goes on to 80. A tie such as (40, 40) goes to the
    // horizontal axis, otherwise the longer one decides: (10, 40) is down. Once a code is out, the
    // same touch gives no second one, not even when it turns back to -50.
    const Case cases[] = {
        {"right, then on", Vec2(560, 320), {{Vec2(31, 0), 0.4}, {Vec2(120, 0), 0.01}, {Vec2(-50, 0), 0.01}}, {14}},
        {"too slow", Vec2(560, 320), {{Vec2(31, 0), 0.6}, {Vec2(80, 0), 0.01}}, {}},
        {"diagonal", Vec2(560, 320), {{Vec2(40, 40), 0.1}}, {14}},
        {"left", Vec2(580, 320), {{Vec2(-31, 0), 0.1}}, {13}},
        {"down in view", Vec2(568, 300), {{Vec2(0, 31), 0.1}}, {16}},
        {"up in view", Vec2(568, 340), {{Vec2(0, -31), 0.1}}, {15}},
        {"short, then far", Vec2(568, 320), {{Vec2(30, 0), 0.1}, {Vec2(10, 40), 0.1}}, {16}},
        {"outside the area", Vec2(700, 320), {{Vec2(40, 0), 0.1}}, {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        values.clear();
        swipe(c.start, c.steps);
        // Comparing the whole list catches a code sent twice as well as a wrong or missing one.
        EXPECT_EQ(heard, c.codes) << c.name;
        for (engine::Node* value : values) {
            EXPECT_EQ(value, control) << c.name;
        }
        // The start is back at zero after each touch, the one outside the area included, so no
        // touch can be measured from an earlier one's start.
        EXPECT_EQ(control->swipeStart(), Vec2::ZERO) << c.name;
    }

    // The control's node holds its model for the bindings to read.
    auto* holder = dynamic_cast<VxObjectModelHolder*>(control->getUserObject());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->objectModel(), model);
    EXPECT_FALSE(holder->model());
    EXPECT_EQ(control->getPosition(), Vec2(568, 320));
}

TEST_F(VxOnScreenControlsTest, ASwipeFromTheLeftEdgeOrWithoutAModelIsNeverTracked)
{
    auto model = makeModel<VxModelObjectSwipeControl>("Edge");
    model->setPosition(Vec2(0, 320));
    VxPObjectSwipeControl::create(model);
    VxPObjectSwipeControl* bare = VxPObjectSwipeControl::create(nullptr);
    EXPECT_EQ(bare->getUserObject(), nullptr);
    int heard = 0;
    VxPInputController::getInstance()->bindKey(14, this, [&heard](engine::Node*) { ++heard; });
    // The finger goes down on the middle of the first control, and 40 units in 0.1 s would be a
    // right swipe elsewhere. What rules it out is the start at x = 0.
    swipe(Vec2(0, 320), {{Vec2(40, 0), 0.1}});
    EXPECT_EQ(heard, 0);
}

TEST_F(VxOnScreenControlsTest, RelativeJoystickSteersByTheDistanceFromWhereTheFingerWentDown)
{
    struct Case {
        float rotation;
        Vec2 offset;
        Vec2 movement;
    };
    // View y grows downwards: 50 view units up is (0, 50) after the turn.
    const Case cases[] = {
        {0, Vec2(0, -50), Vec2(0, 1)}, {0, Vec2(25, 0), Vec2(0.5f, 0)}, {90, Vec2(50, 0), Vec2(0, 1)}};
    for (const Case& c : cases) {
        auto model = control<VxModelObjectManipulator>("kControlStyleRelative", 2.0f);
        model->rotationAttribute()->setValue(c.rotation, true);
        VxPObjectButtonJoystick* joystick = VxPObjectButtonJoystick::create(model);
        EXPECT_FALSE(joystick->isAbsolute());
        engine::Touch finger;
        // Two units beside the control's middle on purpose: measured from the middle, the offset
        // of 25 would count as 27 and give 0.54 instead of 0.5.
        send(finger, EventTouch::EventCode::BEGAN, Vec2(570, 320));
        send(finger, EventTouch::EventCode::MOVED, Vec2(570, 320) + c.offset);
        // The turn by the control's rotation can leave rounding errors, hence the tolerance; the
        // zero after the finger lifts is exact. With sensitivity 2, 50 units give 1 and 25 give
        // 0.5.
        EXPECT_NEAR(hero->moveInput().x, c.movement.x, 1e-5) << c.rotation;
        EXPECT_NEAR(hero->moveInput().y, c.movement.y, 1e-5) << c.rotation;
        send(finger, EventTouch::EventCode::ENDED, Vec2(570, 320) + c.offset);
        EXPECT_EQ(hero->moveInput(), Vec2::ZERO);
        // The next case's joystick stands on the same spot, so this one must stop listening first
        // or both would answer the same finger.
        joystick->unregisterTouch();
    }
}

TEST_F(VxOnScreenControlsTest, AbsoluteJoystickHandsEachMovesIncrement)
{
    auto model = control<VxModelObjectManipulator>("kControlStyleAbsolute", 1.0f);
    VxPObjectButtonJoystick* joystick = VxPObjectButtonJoystick::create(model);
    EXPECT_TRUE(joystick->isAbsolute());
    EXPECT_EQ(joystick->getPosition(), Vec2(568, 320));

    engine::Touch finger;
    send(finger, EventTouch::EventCode::BEGAN, Vec2(568, 320));
    EXPECT_EQ(joystick->touchStart(), Vec2(568, 320));
    // With move speed (1, 1) the character adds each increment to its input.
    send(finger, EventTouch::EventCode::MOVED, Vec2(578, 320));
    // Ten units at sensitivity 1 add 1. The second move, to the same place, has an increment of
    // zero: the input neither grows to 2 nor falls back to 0 until the finger lifts.
    EXPECT_EQ(hero->moveInput(), Vec2(1, 0));
    send(finger, EventTouch::EventCode::MOVED, Vec2(578, 320));
    EXPECT_EQ(hero->moveInput(), Vec2(1, 0));
    send(finger, EventTouch::EventCode::ENDED, Vec2(578, 320));
    EXPECT_EQ(hero->moveInput(), Vec2::ZERO);

    // A touch outside the area is not the joystick's.
    send(finger, EventTouch::EventCode::BEGAN, Vec2(700, 320));
    // At the rate above, these 20 units would have added (2, 0).
    send(finger, EventTouch::EventCode::MOVED, Vec2(720, 320));
    EXPECT_EQ(hero->moveInput(), Vec2::ZERO);
}

TEST_F(VxOnScreenControlsTest, TiltMovesAlongTheActiveAxes)
{
    VxPObjectAccelerometer* tiltControl = VxPObjectAccelerometer::getInstance();
    // The tilt control has no model yet, so a reading must not reach the hero.
    tilt(0.5, -0.2);
    EXPECT_EQ(hero->moveInput(), Vec2::ZERO);

    struct Case {
        const char* axes;
        Vec2 movement;
    };
    const Case cases[] = {
        {"kActiveAxeY", Vec2(0, -0.2f)}, {"kActiveAxeX", Vec2(0.5f, 0)}, {"kActiveAxeXY", Vec2(0.5f, -0.2f)}};
    for (const Case& c : cases) {
        auto model = control<VxModelObjectAccelerometer>("kControlStyleRelative", 1.0f);
        boundAttribute<VxAttributeStringList>(*model, "Control Type")->setValue("kControlTypeMove", true);
        boundAttribute<VxAttributeStringList>(*model, "Active Axes")->setValue(c.axes, true);
        tiltControl->setModel(model);
        tilt(0.5, -0.2);
        // The hero is not reset between the cases, so (0.5, 0) after (0, -0.2) shows that a tilt
        // replaces the whole input, the inactive axis included, and does not add to it as the
        // absolute joystick does.
        EXPECT_EQ(hero->moveInput(), c.movement) << c.axes;
    }

    // Absolute style puts the characters' drive position in the design area.
    auto model = control<VxModelObjectAccelerometer>("kControlStyleAbsolute", 1.0f);
    boundAttribute<VxAttributeStringList>(*model, "Control Type")->setValue("kControlTypeMove", true);
    tiltControl->setModel(model);
    tilt(0.5, -0.5);
    // No tilt is the middle of the design area and a tilt of 1 reaches its edge: 568 + 0.5 × 568 =
    // 852 and 320 - 0.5 × 320 = 160.
    EXPECT_EQ(hero->drivePosition(), Vec2(852, 160));

    // An empty model keeps the style and stops the tilt.
    tiltControl->setModel(nullptr);
    EXPECT_TRUE(tiltControl->isAbsolute());
    EXPECT_EQ(tiltControl->sensitivity(), 0.0f);
    tilt(1, 1);
    // A full tilt would have led to the corner (1136, 640), and a tilt counted as zero to the
    // middle (568, 320). The position stays as it was, so nothing was passed on.
    EXPECT_EQ(hero->drivePosition(), Vec2(852, 160));
}

TEST_F(VxOnScreenControlsTest, TiltRotatesOnlyInLandscapeGames)
{
    auto model = control<VxModelObjectAccelerometer>("kControlStyleRelative", 1.0f);
    boundAttribute<VxAttributeStringList>(*model, "Control Type")->setValue("kControlTypeRotate", true);
    VxPObjectAccelerometer::getInstance()->setModel(model);

    orientation->setValue(VxModelGeneralSettings::kOrientationPortrait, true);
    tilt(0.3, 0);
    // In portrait the reading is dropped: no flag is set and the strength keeps the 1 it has
    // before any tilt.
    EXPECT_EQ(hero->controlFlags(), 0u);
    EXPECT_EQ(hero->leanFactor(), 1.0f);

    orientation->setValue(VxModelGeneralSettings::kOrientationLandscape, true);
    struct Case {
        double x;
        std::uint32_t flags;
        float strength;
    };
    // The strength is twice the tilt, at most 1: 0.3 gives 0.6, and -0.8 gives 1 instead of 1.6. A
    // tilt of exactly 0 counts as left, with strength 0. Each row expects a single flag, so the
    // opposite direction has to be cleared when the tilt changes sides.
    const Case cases[] = {{0.0, VxPObjectAssetCharacter::kRotateLeft, 0.0f},
                          {0.3, VxPObjectAssetCharacter::kRotateRight, 0.6f},
                          {-0.8, VxPObjectAssetCharacter::kRotateLeft, 1.0f}};
    for (const Case& c : cases) {
        tilt(c.x, 0.7);
        EXPECT_EQ(hero->controlFlags(), c.flags) << c.x;
        EXPECT_FLOAT_EQ(hero->leanFactor(), c.strength) << c.x;
    }
    // The y tilt of 0.7 sent with each row has no effect: a rotating control does not move the
    // hero.
    EXPECT_EQ(hero->moveInput(), Vec2::ZERO);
}

namespace {

// Adds nothing of its own, so what the test finds was built by the base class.
class ControlsScreen : public VxPScreen {
public:
    explicit ControlsScreen(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}
};

} // namespace

TEST_F(VxOnScreenControlsTest, ScreensBuildJoysticksSwipeAreasAndTheTiltModel)
{
    auto screenModel = makeModel<VxModelScreen>("Hud");
    auto stick = control<VxModelObjectManipulator>("kControlStyleRelative", 1.0f);
    auto tiltModel = control<VxModelObjectAccelerometer>("kControlStyleAbsolute", 1.0f);
    auto swipeModel = makeModel<VxModelObjectSwipeControl>("Swipe");
    for (const std::shared_ptr<VxModel>& child : std::vector<std::shared_ptr<VxModel>>{stick, tiltModel, swipeModel}) {
        screenModel->addChild(child, true);
    }
    auto* screen = new ControlsScreen(screenModel);
    screen->buildFromModel("", true);

    const VxPScreen::ObjectMap& objects = screen->registeredObjects();
    // Three children give two objects. The tilt model makes no object on the screen; it is handed
    // to the shared accelerometer control, which is checked below.
    EXPECT_EQ(objects.size(), 2u);
    // Checked with ASSERT because at() throws on a key that is not there.
    ASSERT_EQ(objects.count(stick), 1u);
    EXPECT_NE(dynamic_cast<VxPObjectButtonJoystick*>(objects.at(stick)), nullptr);
    ASSERT_EQ(objects.count(swipeModel), 1u);
    EXPECT_NE(dynamic_cast<VxPObjectSwipeControl*>(objects.at(swipeModel)), nullptr);
    EXPECT_EQ(VxPObjectAccelerometer::getInstance()->model(), tiltModel);
    EXPECT_TRUE(VxPObjectAccelerometer::getInstance()->isAbsolute());
    screen->release();
}
