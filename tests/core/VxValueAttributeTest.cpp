/*
 * Drives the string, rect, size, colour, gradient, point and 3D vector attributes through the
 * fixture's model, listener and helpers. `read` lets a lambda pack a record and loads it into the
 * attribute; `write` returns the attribute's own record. The listener gathers notices in `events`,
 * which the tests clear before the calls they count. Values that are read go in as they stand and
 * without a notice, whereas a point's setter clamps first and notifies on a change.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeGradient.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "support/VxAttributeFixture.h"

#include <gtest/gtest.h>

namespace {

class VxValueAttributeTest : public VxAttributeFixture {};

// A null `position` or `color` leaves that key out of the stop. The map header states the number
// of pairs before they follow, so it has to count exactly the parts packed below; otherwise the
// reader would take the next stop's bytes for this one's.
void packGradientStop(msgpack::packer<msgpack::sbuffer>& p, std::int32_t posKey, std::int32_t colorKey,
                      const float* position, const float* color)
{
    p.pack_map((position ? 1 : 0) + (color ? 1 : 0));
    if (position) {
        p.pack(posKey);
        p.pack_float(*position);
    }
    if (color) {
        p.pack(colorKey);
        p.pack_array(4);
        for (int i = 0; i < 4; ++i) {
            p.pack_float(color[i]);
        }
    }
}

} // namespace

TEST_F(VxValueAttributeTest, MissingValuesKeepTheDefaults)
{
    auto* text = new VxAttributeString("Text", model.get());
    auto* rect = new VxAttributeRect("Rect", model.get());
    auto* size = new VxAttributeSize("Size", model.get());
    auto* color = new VxAttributeColor("Color", model.get());
    for (VxBaseAttribute* attribute : std::vector<VxBaseAttribute*>{text, rect, size, color}) {
        // An empty map is a valid record in which every key is missing.
        read(attribute, [](auto& p) { p.pack_map(0); });
    }
    EXPECT_EQ(text->value(), "");
    EXPECT_EQ(text->maximumLength(), 2147483647);
    EXPECT_EQ(rect->value(), engine::Rect(0, 0, 0, 0));
    EXPECT_EQ(size->value(), engine::Size(0, 0));
    EXPECT_EQ(color->value(), engine::Color4F(0, 0, 0, 255));
}

TEST_F(VxValueAttributeTest, TextNotifiesOnlyRealChangesAndNeverWhenRead)
{
    auto* text = new VxAttributeString("Text", model.get());
    listener.events.clear();
    text->setValue("a", false);
    text->setValue("a", false);
    read(text, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("value"));
        p.pack(std::string("b"));
    });
    EXPECT_EQ(text->value(), "b");
    // Three writes leave one notice: the second "a" equals the stored text, and reading "b" is
    // silent.
    EXPECT_EQ(listener.events, std::vector<std::string>{"attribute Text 0"});
}

TEST_F(VxValueAttributeTest, GradientStopsAreAddedOrRecoloured)
{
    auto* gradient = new VxAttributeGradient("Gradient", model.get());
    // This stop is set before the read and is not in the record, so it shows that reading merges
    // into the existing stops instead of replacing them.
    gradient->setStop(0.75f, engine::Color4F(9, 9, 9, 9), true);
    const float half = 0.5f;
    const float negativeZero = -0.0f;
    const float red[] = {1, 0, 0, 1};
    const float blue[] = {0, 0, 1, 1};
    read(gradient, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("gradients"));
        p.pack_array(4);
        packGradientStop(p, key("pos"), key("color"), &half, red);
        packGradientStop(p, key("pos"), key("color"), &half, blue);
        packGradientStop(p, key("pos"), key("color"), nullptr, red);
        packGradientStop(p, key("pos"), key("color"), &negativeZero, nullptr);
    });
    // Four packed stops make two: both at 0.5 share one, where the later blue wins, and the last
    // two share 0. With the earlier 0.75 that gives 3.
    EXPECT_EQ(gradient->stops().size(), 3u);
    EXPECT_EQ(gradient->stopColor(0.5f), engine::Color4F(0, 0, 1, 1));
    // Without "pos" the stop is at 0; -0 names that same stop and, without
    // "color", leaves its colour.
    EXPECT_EQ(gradient->stopColor(0.0f), engine::Color4F(1, 0, 0, 1));
    EXPECT_EQ(gradient->stopColor(0.75f), engine::Color4F(9, 9, 9, 9));
    // 0.3 lies between the stops at 0 and 0.5 but is not blended from them: a position without a
    // stop gives opaque black.
    EXPECT_EQ(gradient->stopColor(0.3f), engine::Color4F(0, 0, 0, 1));

    auto* fresh = new VxAttributeGradient("Fresh", model.get());
    read(fresh, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("gradients"));
        p.pack_array(1);
        packGradientStop(p, key("pos"), key("color"), &half, nullptr);
    });
    // A stop that exists but was given no colour is all zero, alpha included, unlike the opaque
    // black of a missing stop.
    EXPECT_EQ(fresh->stopColor(0.5f), engine::Color4F(0, 0, 0, 0));

    listener.events.clear();
    // The stop at 0.5 already has this blue, yet setting it again notifies, unlike a text set to
    // the same value.
    gradient->setStop(0.5f, engine::Color4F(0, 0, 1, 1), false);
    EXPECT_EQ(listener.events.size(), 1u);

    auto* empty = new VxAttributeGradient("Empty", model.get());
    empty->setMarker(1);
    // Without stops the key is left out of the record altogether, not written as an empty array.
    EXPECT_EQ(write(empty).find("gradients"), nullptr);
    auto* copy = static_cast<VxAttributeGradient*>(gradient->cloneWithName("Copy"));
    EXPECT_EQ(copy->stops(), gradient->stops());
    EXPECT_EQ(static_cast<VxAttributeGradient*>(empty->cloneWithName("Copy 2"))->marker(), 1);
}

TEST_F(VxValueAttributeTest, PointsReadWithoutClampingAndClampWhenSet)
{
    auto* point = new VxAttributePoint("Point", model.get());
    point->setMaximum(engine::Vec2(1, 1));
    listener.events.clear();
    read(point, [&](auto& p) {
        p.pack_map(2);
        p.pack(key("value"));
        p.pack_array(2);
        p.pack(5);
        p.pack(7);
        p.pack(key("isXEmpty"));
        p.pack(true);
    });
    // The maximum is (1, 1), but the read value stays at (5, 7).
    EXPECT_EQ(point->value(), engine::Vec2(5, 7));
    EXPECT_TRUE(point->isXEmpty());
    EXPECT_TRUE(listener.events.empty());
    // Clamping comes before the comparison: (5, 7) equals the stored value but becomes (1, 1),
    // which is a change and the first notice. Setting (1, 1) again is none. The NaN ends up as the
    // lowest float and gives the second.
    point->setValue(engine::Vec2(5, 7), false);
    EXPECT_EQ(point->value(), engine::Vec2(1, 1));
    point->setValue(engine::Vec2(1, 1), false);
    point->setValue(engine::Vec2(-std::numeric_limits<float>::quiet_NaN(), 0), false);
    EXPECT_EQ(point->value(), engine::Vec2(-3.4028235e38f, 0));
    EXPECT_EQ(listener.events.size(), 2u);

    // The flag read while emptiness is not allowed is written back as read,
    // and a copy drops it.
    bool written = false;
    EXPECT_TRUE(write(point).get("isXEmpty", written));
    EXPECT_TRUE(written);
    auto* copy = static_cast<VxAttributePoint*>(point->cloneWithName("Copy"));
    EXPECT_FALSE(copy->isXEmpty());
}

TEST_F(VxValueAttributeTest, EmptyFlagsNotifyWhenEmptinessIsAllowed)
{
    auto* point = new VxAttributePoint("Point", model.get());
    auto* vector = new VxAttributeVector3D("Vector", model.get());
    listener.events.clear();
    point->setEmpty(true, false); // not allowed: no notice
    EXPECT_TRUE(point->isYEmpty());
    // Allowing emptiness and then clearing the flags twice yields one notice in total, so the
    // repeated clear is silent.
    point->setEmptyAllowed(true, false);
    point->setEmpty(false, false);
    point->setEmpty(false, false);
    EXPECT_EQ(listener.events.size(), 1u);
    point->setEmpty(true, true);
    point->setEmptyAllowed(false, false); // two flags cleared
    EXPECT_EQ(listener.events.size(), 3u);

    // Axis 2 is Z. The flag can be set before emptiness is allowed, and withdrawing the permission
    // clears it. None of these three calls adds a notice, so the count stays at 3.
    vector->setAxisEmpty(2, true);
    vector->setEmptyAllowed(true, false);
    vector->setEmptyAllowed(false, true);
    EXPECT_FALSE(vector->isZEmpty());
    EXPECT_EQ(listener.events.size(), 3u);
}

TEST_F(VxValueAttributeTest, RandomValuesDrawTheLastAxisFirst)
{
    auto* point = new VxAttributePoint("Point", model.get(), 1);
    auto* vector = new VxAttributeVector3D("Vector", model.get(), 1);
    point->setValue(engine::Vec2(10, 0), true);
    // No variation has been set yet, so the random value is the plain value.
    EXPECT_EQ(point->randomValue(), engine::Vec2(10, 0));

    point->setVariableValue(engine::Vec2(2, 4), true);
    fixDraws({0, VxRandom::kMax}); // Y gets -1, X gets +1
    // The draw scales the variation, which is added to the value: X is 10 + 1 * 2 = 12 and Y is 0
    // - 1 * 4 = -4. Drawing X first would swap the signs.
    EXPECT_EQ(point->randomValue(), engine::Vec2(12, -4));

    vector->setValue(engine::Vec3(1, 2, 3), true);
    vector->setVariableValue(engine::Vec3(1, 1, 1), true);
    fixDraws({VxRandom::kMax, 0, VxRandom::kMax}); // Z +1, Y -1, X +1
    // X is 1 + 1 = 2, Y is 2 - 1 = 1 and Z is 3 + 1 = 4.
    EXPECT_EQ(vector->randomValue(), engine::Vec3(2, 1, 4));
}

TEST_F(VxValueAttributeTest, CurvesPerAxisAndState)
{
    auto* point = new VxAttributePoint("Point", model.get());
    // `release()` gives up the curves, so the temporary pointers no longer free them when the
    // statement ends.
    point->setAnimations({defaultAnimationCurve().release(), defaultAnimationCurve().release()}, 0);
    read(point, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("animationsX"));
        p.pack_array(1);
        packFlatCurveElement(p, 1, 6.0f);
    });
    // The record holds X curves alone. They replace X's earlier list, so its curve for state 0 is
    // gone and the one for state 1 is left.
    EXPECT_EQ(point->curves(0).size(), 1u);
    EXPECT_EQ(point->curves(1).size(), 1u); // Y keeps what it had
    // X is flat at 6 in state 1, where Y has no curve and counts as 0. Each state therefore lists
    // one curve: Y's in state 0 and X's in state 1. State 7 has none and gives (0, 0).
    EXPECT_EQ(point->animatedValue(0.0f, 1), engine::Vec2(6, 0));
    EXPECT_EQ(point->animations(1).size(), 1u);
    EXPECT_EQ(point->animations(0).size(), 1u);
    EXPECT_EQ(point->animatedValue(0.0f, 7), engine::Vec2(0, 0));

    auto* vector = new VxAttributeVector3D("Vector", model.get());
    vector->setValue(engine::Vec3(1, 2, 3), true);
    EXPECT_FALSE(vector->isAnimated());
    EXPECT_EQ(vector->valueWithAnimation(0.0f, 0), engine::Vec3(1, 2, 3));
    listener.events.clear();
    // One key goes into a curve for each axis, yet the listener hears of it once.
    vector->addAnimationKey(engine::Vec3(4, 5, 6), 2.0f, 0);
    EXPECT_EQ(listener.events.size(), 1u);
    EXPECT_TRUE(vector->isAnimated());
    std::vector<VxAnimationCurve*> curves = vector->animations(0);
    ASSERT_EQ(curves.size(), 3u);
    for (VxAnimationCurve* curve : curves) {
        EXPECT_EQ(curve->preset(), 5);
        EXPECT_EQ(curve->points().size(), 1u);
    }
    // The animation is added to the value: (1 + 4, 2 + 5, 3 + 6). Time 9 is past the only key, at
    // 2, whose value still holds.
    EXPECT_EQ(vector->valueWithAnimation(9.0f, 0), engine::Vec3(5, 7, 9));
    // The vector returns a null for each axis without a curve, so callers must check the pointers;
    // the point above leaves such axes out of its list.
    EXPECT_EQ(vector->animations(3), (std::vector<VxAnimationCurve*>{nullptr, nullptr, nullptr}));

    // Too few curves: the ones given are applied, then out_of_range.
    EXPECT_THROW(vector->setAnimations({defaultAnimationCurve().release()}, 0), std::out_of_range);
    // The failed call is not undone: X already has the new curve without points, while Y still has
    // the key added above.
    EXPECT_EQ(vector->animations(0)[0]->points().size(), 0u);
    EXPECT_EQ(vector->animations(0)[1]->points().size(), 1u);
    EXPECT_THROW(point->setAnimations({}, 0), std::out_of_range);
}

TEST_F(VxValueAttributeTest, ColorPacksItsFourChannelsInOrder)
{
    auto* color = new VxAttributeColor("Color", model.get());
    // `value()` gives access to the stored colour itself, so this assignment bypasses the setter.
    // The alpha of 255 is then packed unchanged next to channels between 0 and 1.
    color->value() = engine::Color4F(0.5f, 1, 0, 255);
    const VxPackContext record = write(color);
    std::vector<float> channels;
    ASSERT_TRUE(record.get("value", channels));
    EXPECT_EQ(channels, (std::vector<float>{0.5f, 1, 0, 255}));

    auto* read = new VxAttributeColor("Read", model.get());
    // Loading the same record into a second attribute checks that reading uses the channel order
    // that writing does.
    read->unpackAttributes(record);
    EXPECT_EQ(read->value(), color->value());
}
