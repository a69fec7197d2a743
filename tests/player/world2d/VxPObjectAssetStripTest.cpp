/*
 * Checks the geometry of two strip objects, a trail that lays points behind a moving node and a
 * flag that spans fixed columns. Wave height and speed start at zero, so that the expected
 * coordinates can be worked out by hand. The trail tests build the object through trail(), which
 * runs the first update, and then shift it with moveTo(); the flag tests create theirs directly
 * from a model.
 */
#include "player/world2d/VxPObjectAssetStrip.h"

#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectTrail.h"
#include "player/services/VxPSettingsController.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

class VxPObjectAssetStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view = new engine::GLView();
        m_view->setFrameSize(1136, 640);
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        VxModelGeneralSettings::resetShared();
        // Reads from the general settings, so those have to be reset first.
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        m_field = new Node();
    }
    void TearDown() override
    {
        m_field->release();
        VxPSettingsController::destroyInstance();
        // The director lets go of the view before the reference held here is released.
        Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    template <typename Model>
    static std::shared_ptr<Model> stripModel(float length)
    {
        auto model = makeModel<Model>();
        const std::pair<const char*, float> values[] = {
            {"Length", length}, {"Speed", 0.0f}, {"Wave Height", 0.0f}, {"Start Width", 10.0f}, {"End Width", 2.0f}};
        for (const auto& value : values)
            static_cast<VxAttributeFloat*>(model->attribute(value.first))->setValue(value.second, true);
        return model;
    }

    // A trail of "Length" (so segments of Length / 40) at (100, 100) on the
    // game field, set up and updated once.
    VxPObjectAssetTrail* trail(float length)
    {
        auto* object = static_cast<VxPObjectAssetTrail*>(createAssetObject(stripModel<VxModelObjectTrail>(length)));
        object->setPosition(Vec2(100.0f, 100.0f));
        m_field->addChild(object);
        object->setGameField(m_field);
        object->initPhysics(nullptr, 1, 0);
        object->update(0.016f);
        return object;
    }
    // Moves the node; the trail sees the move at its second update.
    static void moveTo(VxPObjectAssetTrail* object, float x)
    {
        object->setPositionX(x);
        object->update(0.016f);
        object->update(0.016f);
    }

    engine::GLView* m_view = nullptr;
    Node* m_field = nullptr;
};

} // namespace

TEST_F(VxPObjectAssetStripTest, ATrailAddsEvenlySpacedPointsOnlyForMovesOfTwoSegmentsOrMore)
{
    VxPObjectAssetTrail* object = trail(400.0f);
    EXPECT_EQ(object->pointCount(), 2);

    moveTo(object, 115.0f); // 1.5 segments
    EXPECT_EQ(object->pointCount(), 2);

    moveTo(object, 100.0f);
    // Five whole segments fit into 52, so the stretch is cut into five steps of 52 / 5 = 10.4,
    // which adds four points between the last point and the head.
    moveTo(object, 152.0f); // 5.2 segments from the last point
    ASSERT_EQ(object->pointCount(), 6);
    const float expected[] = {152.0f, 141.6f, 131.2f, 120.8f, 110.4f, 100.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(object->points()[i].x, expected[i], 1e-3f) << i;
        EXPECT_NEAR(object->points()[i].y, 100.0f, 1e-3f) << i;
    }
}

TEST_F(VxPObjectAssetStripTest, ATrailAddsAtMostThirtyOnePointsAMoveAndKeepsThirtyNine)
{
    VxPObjectAssetTrail* object = trail(400.0f);
    moveTo(object, 600.0f); // 50 segments
    // The move is long enough for 50 segments but is cut into 32 steps: 31 new points join the 2
    // there were. The one next to the head lies at 100 + 500 * 31 / 32 = 584.375.
    EXPECT_EQ(object->pointCount(), 33);
    moveTo(object, 1100.0f);
    EXPECT_EQ(object->pointCount(), VxPObjectAssetTrail::kMaxPoints);
    // The newest points lie between the last point before the move and the head.
    const float last = 100.0f + 500.0f * 31.0f / 32.0f;
    EXPECT_NEAR(object->points()[1].x, last + (1100.0f - last) * 31.0f / 32.0f, 1e-2f);
}

TEST_F(VxPObjectAssetStripTest, ATrailWithoutLengthAddsNoPoints)
{
    // A segment would be 0 or -1 long here, so dividing the move of 400 by it gives no usable
    // count; the trail stays at its two points.
    for (float length : {0.0f, -40.0f}) {
        VxPObjectAssetTrail* object = trail(length);
        moveTo(object, 500.0f);
        EXPECT_EQ(object->pointCount(), 2) << length;
        object->draw();
    }
}

TEST_F(VxPObjectAssetStripTest, AFlagRunsTwentyColumnsAlongItsLength)
{
    auto* object = static_cast<VxPObjectAssetFlag*>(createAssetObject(stripModel<VxModelObjectFlag>(100.0f)));
    ASSERT_NE(object, nullptr);
    // Vertices come in pairs, one edge at 2k and its mirror at 2k + 1. The width is measured from
    // the axis to one edge: at k = 10, x is 50 and y is 10 * 0.5 + 2 * 0.5 = 6 and -6.
    object->updateVertices();
    for (int k = 0; k < VxPObjectAssetFlag::kColumns; ++k) {
        const float s = k / 20.0f;
        EXPECT_FLOAT_EQ(object->vertices()[2 * k].x, 5.0f * k);
        EXPECT_FLOAT_EQ(object->vertices()[2 * k + 1].x, 5.0f * k);
        // No wave: the width narrows from 10 to 2 around the axis.
        EXPECT_FLOAT_EQ(object->vertices()[2 * k].y, 10.0f * (1.0f - s) + 2.0f * s);
        EXPECT_FLOAT_EQ(object->vertices()[2 * k + 1].y, -(10.0f * (1.0f - s) + 2.0f * s));
    }
}

TEST_F(VxPObjectAssetStripTest, TheFlagPhaseRunsDownWithSpeed)
{
    auto model = stripModel<VxModelObjectFlag>(100.0f);
    static_cast<VxAttributeFloat*>(model->attribute("Speed"))->setValue(50.0f, true);
    auto* object = static_cast<VxPObjectAssetFlag*>(createAssetObject(model));
    const float before = object->phase();
    // Speed 50 over 2 seconds lowers the phase by 0.1, that is by 0.001 for each unit of speed and
    // second.
    object->update(2.0f);
    EXPECT_NEAR(object->phase(), before - 0.1f, 1e-5f);
}
