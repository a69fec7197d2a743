/*
 * Exercises a model object from outside: its attribute list, its values at a given time and state,
 * its placement against the screen edge, its random spread, clamping, default answers and copies.
 * Each test gets a fresh object from the fixture, sets values or curves on its attributes and
 * compares what the object's evaluating methods return. The model store, the director's view, the
 * general settings and the random source are global state. The fixture therefore clears the store
 * before a test, and takes the view and the random source away after it.
 */
#include "models/objects/VxModelObject.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeSize.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "models/VxModelSdk.h"
#include "models/objects/VxModelObjectAccelerometer.h"
#include "models/objects/VxModelObjectManipulator.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/VxAttributeDescription.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An object kind that shows the frames of a given model.
class VxFramedTestObject : public VxModelObject {
public:
    // The frame model is passed in so that a test can choose between a filled container, an empty
    // one and a model of another kind.
    explicit VxFramedTestObject(std::shared_ptr<VxModel> frames) : VxModelObject("Framed"), m_frames(std::move(frames))
    {
    }
    // contentSize() asks this override which model supplies the frames, so it alone decides the
    // size a test sees.
    std::shared_ptr<VxModel> frameSource() const override { return m_frames; }

private:
    std::shared_ptr<VxModel> m_frames;
};

// A linear curve from `from` at time 0 to `to` at time 1.
VxAnimationCurve* ramp(float from, float to)
{
    // addPoint() takes the value first and the time second. Being linear, ramp(0, 20) gives 10 at
    // time 0.5. Nothing here deletes the curve: each caller passes it straight on to an attribute.
    auto* curve = new VxAnimationCurve();
    curve->setMode(kCurveLinear);
    curve->addPoint(from, 0.0f, false);
    curve->addPoint(to, 1.0f, false);
    return curve;
}

// The order is part of the expectation, and "Name" has to stay first because
// objectAttributesNamed() replaces element 0. The number limits are the full float and int ranges,
// so a new object does not restrict its values.
const std::vector<std::string> kObjectAttributes = {
    "Name: VxAttributeString = \"Untitled\"",
    "Position: VxAttributePoint = (0, 0)",
    "Rotation: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
    "Scale: VxAttributePoint = (1, 1)",
    "Opacity: VxAttributeFloat = 1 in [-3.40282e+38, 3.40282e+38]",
    "Z Depth: VxAttributeInt = 0 in [-2147483648, 2147483647]",
    "Hidden: VxAttributeBool = false",
};

std::vector<std::string> objectAttributesNamed(const std::string& name, const std::vector<std::string>& own)
{
    // Works on a copy, so the shared list stays as it is for the next comparison.
    std::vector<std::string> lines = kObjectAttributes;
    lines[0] = "Name: VxAttributeString = \"" + name + "\"";
    // The additional attributes of a kind are expected after the common ones, never between them.
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

class VxModelObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The controller outlives a single test, so models left by an earlier one are dropped
        // before the new object is made.
        VxModelController::getInstance()->clearAllModels();
        object = std::static_pointer_cast<VxModelObject>(createVxModelObject());
    }
    void TearDown() override
    {
        // The director and the random source would otherwise carry a test's view or lambda into
        // the next test. The lambda refers to locals of the test body, which are gone by now.
        engine::Director::getInstance()->setOpenGLView(nullptr);
        VxRandom::setSource(nullptr);
    }

    // A window-less view whose visible size is the frame size given, over a
    // design resolution of the given design size.
    static void showFrame(float width, float height, const engine::Size& design,
                          engine::ResolutionPolicy policy = engine::ResolutionPolicy::FIXED_HEIGHT)
    {
        // The new view starts with a reference held here. It is given up by release() only after
        // the director has been handed the view.
        auto* view = new engine::GLView();
        // The frame size comes before the design resolution, because the policy relates the design
        // to the frame. With a fixed height of 640, a 1000 x 640 frame shows 1000 units of width.
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(design.width, design.height, policy);
        engine::Director::getInstance()->setOpenGLView(view);
        view->release();
        std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
        auto* size = static_cast<VxAttributeSize*>(settings->attribute("Design Size"));
        // The settings are shared between calls, so the attribute is made only if it is missing.
        // Later calls, such as those of a case loop, just overwrite its value.
        if (!size) {
            size = new VxAttributeSize("Design Size", settings.get());
        }
        size->value() = design;
    }

    std::shared_ptr<VxModelObject> object;
};

} // namespace

// Compares complete descriptions, so a changed order, default, type or limit fails just as a
// missing attribute does.
TEST_F(VxModelObjectTest, AttributeListsInOrder)
{
    EXPECT_EQ(describeAttributes(*createVxModelObject()), kObjectAttributes);
    // A new manipulator has an empty name where the plain object has "Untitled". Its own two
    // attributes come after the seven common ones.
    EXPECT_EQ(describeAttributes(*createVxModelObjectManipulator()),
              objectAttributesNamed("", {
                                            "Sensitivity: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
                                            "Control Style: VxAttributeStringList = \"\"",
                                        }));
    // The accelerometer repeats the manipulator's two attributes in the same order and then adds
    // two more.
    EXPECT_EQ(describeAttributes(*createVxModelObjectAccelerometer()),
              objectAttributesNamed("", {
                                            "Sensitivity: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
                                            "Control Style: VxAttributeStringList = \"\"",
                                            "Control Type: VxAttributeStringList = \"\"",
                                            "Active Axes: VxAttributeStringList = \"\"",
                                        }));
}

TEST_F(VxModelObjectTest, FreshObjectSentNoNotice)
{
    VxRecordingListener listener;
    auto model = std::make_shared<VxModelObject>("Fresh");
    // The object is built directly and not by its factory function, so its self reference is set
    // by hand.
    model->setSelfReference(model);
    model->addListener(&listener);
    // The listener is already attached here, so a notice caused by merely evaluating an untouched
    // object would be recorded.
    EXPECT_EQ(model->scaleAt(0, 0), engine::Vec2(1, 1));
    EXPECT_EQ(model->opacityAt(0, 0), 1.0f);
    EXPECT_TRUE(listener.events.empty());
    model->removeListener(&listener);
}

// A value at a time and state is the base value plus the curve set for that very state. The offset
// methods return the curve's part alone. A state without a curve gets the base value and does not
// fall back to another state's curve.
TEST_F(VxModelObjectTest, EvaluationAddsTheCurveOfExactlyThatState)
{
    object->positionAttribute()->setValue(engine::Vec2(100, 50), true);
    // Arguments are axis, curve and state: only x moves, and only in state 2. The y offset
    // therefore stays 0 in the table.
    object->positionAttribute()->setAxisAnimation(0, ramp(0, 20), 2);
    object->rotationAttribute()->setValue(30, true);
    object->rotationAttribute()->setAnimation(ramp(0, 90), 1, true);
    object->scaleAttribute()->setAxisAnimation(1, ramp(1, 3), 1);
    object->opacityAttribute()->setValue(0.5f, true);
    // An offset may be negative: at time 0.5 the curve gives -0.25, so opacity 0.5 becomes 0.25.
    object->opacityAttribute()->setAnimation(ramp(0, -0.5f), 2, true);
    // A large variance is set on purpose. Evaluation must ignore it, so no expected position
    // contains a trace of 99.
    object->positionAttribute()->setVariableValue(engine::Vec2(99, 99), true);

    struct Case {
        float time;
        int state;
        engine::Vec2 position;
        engine::Vec2 positionOffset;
        float rotation;
        float rotationOffset;
        engine::Vec2 scale;
        engine::Vec2 scaleOffset;
        float opacity;
    };
    // Third row as an example, time 0.5 in state 1: rotation is 30 + 45 = 75, and y scale is 1 + 2
    // = 3, since the curve from 1 to 3 is at 2 halfway. The position curve belongs to state 2, so
    // the position stays (100, 50).
    const Case cases[] = {
        {0.5f, 2, {110, 50}, {10, 0}, 30, 0, {1, 1}, {0, 0}, 0.25f},
        {0.5f, 3, {100, 50}, {0, 0}, 30, 0, {1, 1}, {0, 0}, 0.5f},
        {0.5f, 1, {100, 50}, {0, 0}, 75, 45, {1, 3}, {0, 2}, 0.5f},
        {1.0f, 2, {120, 50}, {20, 0}, 30, 0, {1, 1}, {0, 0}, 0.0f},
        {0.0f, 0, {100, 50}, {0, 0}, 30, 0, {1, 1}, {0, 0}, 0.5f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE("time " + std::to_string(entry.time) + " state " + std::to_string(entry.state));
        EXPECT_EQ(object->positionAt(entry.time, entry.state), entry.position);
        EXPECT_EQ(object->positionOffsetAt(entry.time, entry.state), entry.positionOffset);
        EXPECT_FLOAT_EQ(object->rotationAt(entry.time, entry.state), entry.rotation);
        EXPECT_FLOAT_EQ(object->rotationOffsetAt(entry.time, entry.state), entry.rotationOffset);
        EXPECT_EQ(object->scaleAt(entry.time, entry.state), entry.scale);
        EXPECT_EQ(object->scaleOffsetAt(entry.time, entry.state), entry.scaleOffset);
        EXPECT_FLOAT_EQ(object->opacityAt(entry.time, entry.state), entry.opacity);
    }
}

// The visible area is centred on the design area, so each edge moves by half the difference in
// size. Positions near an edge move with it and positions in the middle stay.
TEST_F(VxModelObjectTest, StickToEdgeKeepsTheDistanceToTheNearEdge)
{
    struct Case {
        engine::Size frame;
        engine::Vec2 position;
        engine::Vec2 expected;
    };
    // For a 1000 wide frame the shift is (1136 - 1000) / 2 = 68: x 1100 becomes 1032 and x 100
    // becomes 168. For 1400 it is 132 outwards, so 0 becomes -132. The pair 795 and 796 pins where
    // the right zone starts: the first stays, the second moves to 728. A frame as wide as the
    // design moves nothing.
    const Case cases[] = {
        {{1000, 640}, {1100, 320}, {1032, 320}}, {{1000, 640}, {100, 320}, {168, 320}},
        {{1000, 640}, {568, 600}, {568, 600}},   {{1000, 640}, {795, 100}, {795, 100}},
        {{1000, 640}, {796, 100}, {728, 100}},   {{1136, 640}, {1100, 20}, {1100, 20}},
        {{1400, 640}, {1136, 0}, {1268, 0}},     {{1400, 640}, {0, 640}, {-132, 640}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.frame.width) + " " + std::to_string(entry.position.x));
        showFrame(entry.frame.width, entry.frame.height, engine::Size(1136, 640));
        object->setPosition(entry.position);
        EXPECT_EQ(object->stickToEdgePosition(0, 0), entry.expected);
    }
    // Portrait, the same rule on y.
    showFrame(640, 1000, engine::Size(640, 1136), engine::ResolutionPolicy::FIXED_WIDTH);
    // The height is now 136 short, so y 1100 loses 68 while x stays.
    object->setPosition(engine::Vec2(320, 1100));
    EXPECT_EQ(object->stickToEdgePosition(0, 0), engine::Vec2(320, 1032));
    // Without settings (while the loader has not read them yet), the
    // default design size; none are made.
    VxModelGeneralSettings::resetShared();
    // The portrait view is still installed, so only the source of the design size differs from the
    // check before.
    EXPECT_EQ(object->stickToEdgePosition(0, 0), engine::Vec2(320, 1032));
    EXPECT_EQ(VxModelGeneralSettings::current(), nullptr);
}

TEST_F(VxModelObjectTest, RandomValuesSpreadByTheVariance)
{
    // The largest draw stands for +1 and 0 for -1, so the position lands exactly on the ends of
    // its spread. at() throws if more than three draws are asked for.
    std::vector<int> draws = {32767, 0, 16383};
    std::size_t next = 0;
    VxRandom::setSource([&] { return draws.at(next++); });
    object->positionAttribute()->setValue(engine::Vec2(10, 20), true);
    object->positionAttribute()->setVariableValue(engine::Vec2(2, 4), true);
    object->rotationAttribute()->setValue(45, true);
    // y takes the first draw (+1), x the second (-1).
    EXPECT_EQ(object->randomPosition(), engine::Vec2(8, 24));
    EXPECT_EQ(object->positionVariance(), engine::Vec2(2, 4));
    // No variance was set for the rotation, so the base value comes back exactly.
    EXPECT_EQ(object->randomRotation(), 45.0f);
}

// A setter clamps first and compares afterwards, so a notice is sent only when the stored value
// really changes.
TEST_F(VxModelObjectTest, SettersClampAndNotifyChanges)
{
    VxRecordingListener listener;
    object->addListener(&listener);
    // The listener is attached before the limits are set, so the expected list also shows that
    // setting them sends nothing while the value 0 lies inside.
    object->zDepthAttribute()->setMinimum(-5);
    object->zDepthAttribute()->setMaximum(5);
    // 9 is clamped to 5 and noticed, the following 5 changes nothing and is silent, and -9 is
    // clamped to -5 and noticed. That makes two Z Depth events for three calls.
    object->setZDepth(9);
    object->setZDepth(5);
    object->setZDepth(-9);
    object->setPosition(engine::Vec2(1, 2));
    object->setScale(engine::Vec2(2, 2));
    EXPECT_EQ(object->zDepthAttribute()->value(), -5);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Z Depth 0", "attribute Z Depth 0",
                                                         "attribute Position 0", "attribute Scale 0"}));
    // The object belongs to the fixture and outlives this local listener, so the listener must be
    // detached here.
    object->removeListener(&listener);
}

TEST_F(VxModelObjectTest, ObjectKindsAnswerTheirDefaults)
{
    auto manipulator = std::static_pointer_cast<VxModelObject>(createVxModelObjectManipulator());
    auto accelerometer = std::static_pointer_cast<VxModelObject>(createVxModelObjectAccelerometer());
    // The accelerometer is left out of the loop because its default size differs; it is checked on
    // its own below.
    for (const auto& model : {object, manipulator}) {
        SCOPED_TRACE(model->className());
        EXPECT_EQ(model->contentSize(3), engine::Size(100, 100));
        EXPECT_EQ(model->frameSource(), nullptr);
        EXPECT_EQ(model->collisionShape(), nullptr);
        EXPECT_FALSE(model->kindQueryFlag());
        EXPECT_EQ(model->kindQueryValue(), 0.0f);
        EXPECT_FALSE(model->hidden());
    }
    EXPECT_EQ(accelerometer->contentSize(0), engine::Size(60, 60));
}

TEST_F(VxModelObjectTest, ContentSizeIsTheSourceSizeOfTheFrameShown)
{
    auto container = createVxModelSpriteContainer();
    for (int i = 0; i < 2; ++i) {
        auto sprite = createVxModelSprite();
        // Each sprite gets its own size, 30 x 40 and 31 x 41, so the size returned tells which
        // frame was picked.
        static_cast<VxAttributeSize*>(sprite->attribute("SourceSize"))->value() = engine::Size(30.0f + i, 40.0f + i);
        container->addChild(sprite, true);
    }
    // One frame per 1/30 s at speed 1.
    EXPECT_EQ(VxFramedTestObject(container).contentSize(0), engine::Size(30, 40));
    // 0.05 s at 30 frames per second is 1.5 frames, which is cut down to frame 1, the second
    // sprite.
    EXPECT_EQ(VxFramedTestObject(container).contentSize(0.05f), engine::Size(31, 41));
    // A container without sprites gives a zero size and not the default of 100 x 100.
    EXPECT_EQ(VxFramedTestObject(createVxModelSpriteContainer()).contentSize(0), engine::Size(0, 0));
    // A frame source that is no sprite container has the default size.
    EXPECT_EQ(VxFramedTestObject(createVxModelSprite()).contentSize(0), engine::Size(100, 100));
}

// A kind test accepts the object's own type and its base types but not a type derived from it: an
// accelerometer counts as a manipulator, not the other way round.
TEST_F(VxModelObjectTest, KindTests)
{
    auto accelerometer = createVxModelObjectAccelerometer();
    for (std::uint32_t hash :
         {VxModelObjectAccelerometer::staticTypeHash(), VxModelObjectManipulator::staticTypeHash(),
          VxModelObject::staticTypeHash(), VxModelCompound::staticTypeHash(), VxModel::staticTypeHash()}) {
        EXPECT_TRUE(accelerometer->isKindOf(hash));
    }
    EXPECT_FALSE(accelerometer->isKindOf(VxModelSdk::staticTypeHash()));
    EXPECT_FALSE(createVxModelObjectManipulator()->isKindOf(VxModelObjectAccelerometer::staticTypeHash()));
}

TEST_F(VxModelObjectTest, CopiesEvaluateTheirOwnAttributes)
{
    object->setPosition(engine::Vec2(3, 4));
    object->positionAttribute()->setAxisAnimation(1, ramp(0, 10), 0);
    auto copy = std::static_pointer_cast<VxModelObject>(object->clone(false, false));
    // The source is changed after the copy was made. If both shared the attribute, the copy would
    // evaluate to (0, 10).
    object->setPosition(engine::Vec2(0, 0));
    // The copied curve adds 10 to y at time 1, so (3, 4) becomes (3, 14).
    EXPECT_EQ(copy->positionAt(1, 0), engine::Vec2(3, 14));
    EXPECT_NE(copy->positionAttribute(), object->positionAttribute());
    // The copied attribute must point back to the copy; otherwise it would still name the source
    // as its owner.
    EXPECT_EQ(copy->positionAttribute()->model(), copy.get());
}
