/*
 * Checks the attributes common to all entities, and the light base built on them: defaults,
 * setters, animation keys and copies. Position, rotation and scale each have a plain value and,
 * apart from it, curves that give an offset at a time. The tests add keys through the entity and
 * then either ask for the offset or look at the curves in the attribute itself. With no curve to
 * use, the offset is zero, also for scale.
 */
#include "models/entities/VxModelEntity.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/entities/VxBaseModelEntityLight.h"
#include "support/VxAttributeDescription.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

class VxModelEntityTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Compares each component with the float tolerance of EXPECT_FLOAT_EQ. A failure is reported
    // at the lines in here, not at the caller's.
    static void expectVector(const Vec3& actual, const Vec3& expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
    }
    // The cast is unchecked and the pointer is dereferenced at once, so the attribute has to exist
    // and be a 3D vector.
    VxAttributeVector3D& vector(VxModel& model, const std::string& name)
    {
        return *static_cast<VxAttributeVector3D*>(model.attribute(name));
    }
};

} // namespace

TEST_F(VxModelEntityTest, BasesBuiltByNameHaveTheirGoldenAttributes)
{
    auto entity = makeModel<VxModelEntity>("Thing");
    EXPECT_EQ(describeAttributes(*entity), entityLines("Thing", {}));
    expectVector(entity->position(), Vec3(0, 0, 0));
    expectVector(entity->rotation(), Vec3(0, 0, 0));
    expectVector(entity->scale(), Vec3(1, 1, 1));
    EXPECT_EQ(entity->duration(), 100);
    EXPECT_FALSE(entity->hidden() || entity->locked() || entity->looped());

    auto light = makeModel<VxBaseModelEntityLight>("Lamp");
    // The light's description is the entity's lines followed by its own two attributes.
    EXPECT_EQ(describeAttributes(*light),
              entityLines("Lamp", {"Color: VxAttributeColor", "Intensity: VxAttributeFloat = 1 in [0, 1000]"}));
    EXPECT_EQ(light->color(), engine::Color4F(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(light->intensity(), 1);
    EXPECT_EQ(light->className(), "VxBaseModelEntityLight");
    for (const VxBaseAttribute* attribute : light->attributes()) {
        EXPECT_EQ(attribute->connectionType(), kConnectionNone) << attribute->name();
        EXPECT_EQ(attribute->variable(), 0) << attribute->name();
    }
    // A copy is compared by its description, which covers the names, classes, values and ranges
    // that appear in those lines.
    EXPECT_EQ(describeAttributes(*light->clone(false, false)), describeAttributes(*light));
}

TEST_F(VxModelEntityTest, ACopyOfARemovedOrRetypedAttributeAnswersTheDefault)
{
    auto light = makeModel<VxBaseModelEntityLight>("Lamp");
    light->setPosition(Vec3(1, 2, 3));
    // Removing an attribute leaves its deletion to the caller, so each removed one is held by a
    // unique_ptr, here and below.
    std::unique_ptr<VxBaseAttribute> scale(light->attribute("Scale"));
    light->removeAttribute(scale.get());
    std::unique_ptr<VxBaseAttribute> color(light->attribute("Color"));
    light->removeAttribute(color.get());
    // "Intensity" and "Duration" under another class.
    std::unique_ptr<VxBaseAttribute> intensity(light->attribute("Intensity"));
    light->removeAttribute(intensity.get());
    // The new attribute attaches itself to the light given as its owner, so the pointer is not
    // kept here. The old "Intensity" is removed first to free the name.
    new VxAttributeColor("Intensity", light.get());
    std::unique_ptr<VxBaseAttribute> duration(light->attribute("Duration"));
    light->removeAttribute(duration.get());
    new VxAttributeFloat("Duration", light.get());

    // Cloning is the step under test: the copy has to find its attributes again by name and must
    // not treat one of another class as the expected one.
    auto copy = std::static_pointer_cast<VxBaseModelEntityLight>(light->clone(false, false));
    expectVector(copy->position(), Vec3(1, 2, 3));
    // A missing scale answers zero, not the (1, 1, 1) a new entity starts with.
    expectVector(copy->scale(), Vec3(0, 0, 0));
    expectVector(copy->scaleAt(1), Vec3(0, 0, 0));
    EXPECT_EQ(copy->duration(), 0);
    EXPECT_FLOAT_EQ(copy->intensity(), 0);
    EXPECT_EQ(copy->color(), engine::Color4F());
    // Setters and keys of a missing attribute do nothing.
    copy->setScale(Vec3(2, 2, 2));
    copy->addScaleKey(Vec3(2, 2, 2), 0);
    // Shows that the key above made no curve.
    EXPECT_FALSE(copy->isAnimated());
}

TEST_F(VxModelEntityTest, WithoutCurvesEveryOffsetIsZero)
{
    auto entity = makeModel<VxModelEntity>();
    entity->setPosition(Vec3(5, 6, 7));
    entity->setRotation(Vec3(90, 0, 0));
    EXPECT_FALSE(entity->isAnimated());
    // The offsets do not contain the plain values: position is (5, 6, 7), yet positionAt() gives
    // zero at each time, also at a negative one.
    for (const float time : {-1.0f, 0.0f, 2.5f, 1000.0f}) {
        expectVector(entity->positionAt(time), Vec3(0, 0, 0));
        expectVector(entity->rotationAt(time), Vec3(0, 0, 0));
        expectVector(entity->scaleAt(time), Vec3(0, 0, 0));
    }
    expectVector(entity->scale(), Vec3(1, 1, 1));
}

TEST_F(VxModelEntityTest, CurvesOfAnotherStateAnimateButAddNothing)
{
    auto entity = makeModel<VxModelEntity>();
    // The key is put on the attribute directly, as the entity's own key methods take no state.
    // isAnimated() counts such a curve, while rotationAt() does not use it.
    vector(*entity, "Rotation").addAnimationKey(Vec3(4, 5, 6), 1, 1);
    EXPECT_TRUE(entity->isAnimated());
    expectVector(entity->rotationAt(1), Vec3(0, 0, 0));
    expectVector(entity->positionAt(1), Vec3(0, 0, 0));
}

TEST_F(VxModelEntityTest, KeysHoldTheirValuesOutsideTheirTimes)
{
    auto entity = makeModel<VxModelEntity>();
    // A single key holds for the whole time line: set at 5, it gives the same value at 0 and at
    // 50.
    entity->addScaleKey(Vec3(1, 2, 3), 5);
    for (const float time : {0.0f, 5.0f, 50.0f}) {
        expectVector(entity->scaleAt(time), Vec3(1, 2, 3));
    }
    entity->addPositionKey(Vec3(1, 1, 1), 1);
    entity->addPositionKey(Vec3(4, -4, 8), 2);
    expectVector(entity->positionAt(0), Vec3(1, 1, 1));
    expectVector(entity->positionAt(3), Vec3(4, -4, 8));
    // Halfway between the keys the test asks just for a value between 1 and 4. The exact one
    // depends on the shape of the curve.
    const Vec3 middle = entity->positionAt(1.5f);
    EXPECT_GT(middle.x, 1);
    EXPECT_LT(middle.x, 4);
    EXPECT_TRUE(entity->isAnimated());
    expectVector(entity->rotationAt(1.5f), Vec3(0, 0, 0));
}

TEST_F(VxModelEntityTest, TheFirstKeyMakesThreeDefaultCurves)
{
    auto entity = makeModel<VxModelEntity>();
    VxRecordingListener listener;
    entity->addListener(&listener);
    entity->addPositionKey(Vec3(1, 2, 3), 0.5f);
    entity->removeListener(&listener);
    // The attribute gets three curves, one for each axis, but listeners hear of a single change.
    EXPECT_EQ(listener.events, std::vector<std::string>{"attribute Position 0"});
    const VxAttributeVector3D& position = vector(*entity, "Position");
    for (int axis = 0; axis < 3; ++axis) {
        ASSERT_EQ(position.curves(axis).size(), 1u);
        const VxAnimationCurve& curve = *position.curves(axis).at(0);
        EXPECT_EQ(curve.mode(), kCurveBezier);
        EXPECT_EQ(curve.preset(), 5);
        ASSERT_EQ(curve.points().size(), 1u);
        // The key (1, 2, 3) is split over the axes, so axis 0 holds 1, axis 1 holds 2 and axis 2
        // holds 3.
        EXPECT_FLOAT_EQ(curve.points()[0].y, static_cast<float>(axis + 1));
    }
}

TEST_F(VxModelEntityTest, AKeyAtAnExistingTimeReplacesTheValueOnly)
{
    auto entity = makeModel<VxModelEntity>();
    entity->addPositionKey(Vec3(0, 0, 0), 0);
    entity->addPositionKey(Vec3(2, 4, 6), 1);
    entity->addPositionKey(Vec3(8, 8, 8), 2);
    entity->addPositionKey(Vec3(10, 20, 30), 3);
    const VxAttributeVector3D& position = vector(*entity, "Position");
    std::vector<std::vector<VxCurvePoint>> before;
    for (int axis = 0; axis < 3; ++axis) {
        // Keeps copies of the points, because the curves themselves are changed by the next key.
        before.push_back(position.curves(axis).at(0)->points());
    }
    // The keys lie at times 0, 1, 2 and 3, so this one meets the third. There must still be four
    // points, and index 2 is the one replaced.
    entity->addPositionKey(Vec3(-1, -2, -3), 2);
    const float replaced[] = {-1, -2, -3};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const std::vector<VxCurvePoint>& points = position.curves(axis).at(0)->points();
        ASSERT_EQ(points.size(), 4u);
        EXPECT_FLOAT_EQ(points[2].y, replaced[axis]);
        // Both handles of the replaced point move to the new value with it.
        EXPECT_FLOAT_EQ(points[2].inHandle, replaced[axis]);
        EXPECT_FLOAT_EQ(points[2].outHandle, replaced[axis]);
        // The points on either side keep their handles, so replacing a value does not reshape its
        // neighbours.
        for (const int neighbour : {1, 3}) {
            EXPECT_FLOAT_EQ(points[neighbour].inHandle, before[axis][neighbour].inHandle);
            EXPECT_FLOAT_EQ(points[neighbour].outHandle, before[axis][neighbour].outHandle);
        }
    }
}

TEST_F(VxModelEntityTest, SettersNotifyOnlyAChange)
{
    auto entity = makeModel<VxModelEntity>();
    VxRecordingListener listener;
    entity->addListener(&listener);
    // Zero position and a scale of one are the defaults, so neither call changes anything and no
    // event may follow.
    entity->setPosition(Vec3(0, 0, 0));
    entity->setScale(Vec3(1, 1, 1));
    EXPECT_TRUE(listener.events.empty());
    entity->setPosition(Vec3(1, 0, 0));
    entity->setRotation(Vec3(0, 45, 0));
    entity->removeListener(&listener);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Position 0", "attribute Rotation 0"}));
    expectVector(entity->rotation(), Vec3(0, 45, 0));
}
