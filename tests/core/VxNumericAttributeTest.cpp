/*
 * Checks the numeric attributes: their ranges, values, variation, emptiness, curves per state and
 * clones. The fixture supplies the model they are made in, a listener whose events notices()
 * counts, and read(), which feeds an attribute a packed record. Two ways of changing a value are
 * set against each other: setters clamp and notify, while reading a record stores what it finds
 * and stays silent. Tests clear the listener's events after their preparations, so that only the
 * later steps are counted.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeDouble.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributeUInt.h"
#include "support/VxAttributeFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class VxNumericAttributeTest : public VxAttributeFixture {};

} // namespace

TEST_F(VxNumericAttributeTest, DefaultsAndRangesPerClass)
{
    auto* f = new VxAttributeFloat("F", model.get());
    auto* i = new VxAttributeInt("I", model.get());
    auto* u = new VxAttributeUInt("U", model.get());
    auto* b = new VxAttributeBool("B", model.get());
    auto* k = new VxAttributeKey("K", model.get());
    auto* d = new VxAttributeDouble("D", model.get());
    EXPECT_EQ(f->minimum(), -3.4028235e38f);
    EXPECT_EQ(f->maximum(), 3.4028235e38f);
    // Written as a difference because 2147483648 does not fit an int, so its negative cannot be
    // written as an int literal.
    EXPECT_EQ(i->minimum(), -2147483647 - 1);
    EXPECT_EQ(u->maximum(), 4294967295u);
    EXPECT_EQ(b->maximum(), true);
    EXPECT_EQ(k->maximum(), 2147483647);
    EXPECT_EQ(d->minimum(), -1.7976931348623157e308);
    EXPECT_EQ(f->value(), 0.0f);
    EXPECT_FALSE(f->emptyAllowed());
    EXPECT_EQ(k->className(), "VxAttributeKey");
    EXPECT_NE(k->typeHash(), i->typeHash());
}

TEST_F(VxNumericAttributeTest, SettersClampAndNotifyOnlyRealChanges)
{
    auto* f = new VxAttributeFloat("F", model.get());
    f->setMinimum(0.0f);
    f->setMaximum(1.0f);
    listener.events.clear();
    struct Step {
        float set;
        float stored;
        std::size_t notices;
    };
    // The notices are a running total. From 0, 1.5 is clamped to 1 and counts once; 1 again
    // changes nothing; -2 becomes 0 and makes two; NaN leaves the 0 without a notice; 0.25 makes
    // three.
    const Step steps[] = {
        {1.5f, 1.0f, 1},   {1.0f, 1.0f, 1}, {-2.0f, 0.0f, 2}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 2},
        {0.25f, 0.25f, 3},
    };
    for (const Step& step : steps) {
        f->setValue(step.set, false);
        EXPECT_EQ(f->value(), step.stored) << step.set;
        EXPECT_EQ(notices(), step.notices) << step.set;
    }
    // With true as the second argument the value changes but the total stays at 3.
    f->setValue(0.5f, true);
    EXPECT_EQ(f->value(), 0.5f);
    EXPECT_EQ(notices(), 3u);

    auto* i = new VxAttributeInt("I", model.get());
    i->setValue(5, true);
    i->setVariableValue(6, true);
    listener.events.clear();
    // A new limit pulls in both the value and the variation: 5 and 6 become 10. None of this
    // notifies.
    i->setMinimum(10);
    EXPECT_EQ(i->value(), 10);
    EXPECT_EQ(i->variableValue(), 10);
    // This maximum lies below the minimum of 10 set just before; the limit set last decides, so
    // the value becomes -3.
    i->setMaximum(-3);
    EXPECT_EQ(i->value(), -3);
    EXPECT_EQ(notices(), 0u);
}

TEST_F(VxNumericAttributeTest, ReadingStoresValuesAsTheyAre)
{
    auto* i = new VxAttributeInt("I", model.get());
    i->setMinimum(0);
    i->setMaximum(100);
    listener.events.clear();
    // Both numbers lie outside the range 0 to 100 and must still arrive unclamped.
    read(i, [&](auto& p) {
        p.pack_map(3);
        p.pack(key("value"));
        p.pack(500);
        p.pack(key("variableValue"));
        p.pack(-4);
        p.pack(key("isEmpty"));
        p.pack(true);
    });
    EXPECT_EQ(i->value(), 500);
    EXPECT_EQ(i->variableValue(), -4);
    EXPECT_TRUE(i->isEmptyFlag());
    // The flag alone does not make the attribute empty; isEmpty() also needs empty to be allowed.
    // Forbidding it again clears the flag itself.
    EXPECT_FALSE(i->isEmpty());
    EXPECT_EQ(notices(), 0u);
    i->setEmptyAllowed(true);
    EXPECT_TRUE(i->isEmpty());
    i->setEmptyAllowed(false);
    EXPECT_FALSE(i->isEmptyFlag());
    // A record without the keys leaves the values.
    read(i, [](auto& p) { p.pack_map(0); });
    EXPECT_EQ(i->value(), 500);
}

TEST_F(VxNumericAttributeTest, CurvesPerStateFromTheRecord)
{
    auto* f = new VxAttributeFloat("F", model.get());
    // "animations": two elements for state 0 (the second wins), one for state 2.
    read(f, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("animations"));
        p.pack_array(3);
        packFlatCurveElement(p, 0, 1.0f);
        packFlatCurveElement(p, 0, 2.0f);
        packFlatCurveElement(p, 2, 3.0f);
    });
    EXPECT_EQ(f->curves().size(), 2u);
    EXPECT_EQ(f->curveValueAt(5.0f, 0), 2.0f);
    EXPECT_EQ(f->curveValueAt(5.0f, 2), 3.0f);
    // A state without a curve gives 0 and an empty list. Asking for it must not add an entry, as
    // the count is still 2 after the next read.
    EXPECT_EQ(f->curveValueAt(5.0f, 1), 0.0f);
    EXPECT_EQ(f->animations(1).size(), 0u);
    ASSERT_EQ(f->animations(2).size(), 1u);

    // An empty list keeps the curves; a non-empty one replaces all of them.
    read(f, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("animations"));
        p.pack_array(0);
    });
    EXPECT_EQ(f->curves().size(), 2u);
    read(f, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("animations"));
        p.pack_array(1);
        packFlatCurveElement(p, 4, 9.0f);
    });
    EXPECT_EQ(f->curves().size(), 1u);
    EXPECT_EQ(f->curveValueAt(0.0f, 4), 9.0f);

    // setAnimation: the same curve only notifies; a new one replaces.
    listener.events.clear();
    f->setAnimation(f->animations(4)[0], 4, true);
    // The released curve is no longer owned by the test; the attribute takes the raw pointer.
    f->setAnimations({defaultAnimationCurve().release()}, 4);
    EXPECT_EQ(f->curveValueAt(0.0f, 4), 0.0f);
    EXPECT_EQ(notices(), 2u);
    // An empty list is refused here, unlike the empty list in a record, which is passed over.
    EXPECT_THROW(f->setAnimations({}, 4), std::out_of_range);
}

TEST_F(VxNumericAttributeTest, RandomValueDrawsWithinTheVariation)
{
    auto* f = new VxAttributeFloat("F", model.get(), 1);
    f->setValue(10.0f, true);
    EXPECT_EQ(f->variable(), 1);
    // Without a variation the draw gives the value itself.
    EXPECT_EQ(f->randomValue(), 10.0f);
    f->setVariableValue(2.0f, true);
    int draws = 0;
    // The lowest and highest draws stand for -1 and 1, so the results are 10 - 2 = 8 and 10 + 2 =
    // 12, with one draw for each call.
    const int values[] = {0, VxRandom::kMax};
    VxRandom::setSource([&] { return values[draws++]; });
    EXPECT_EQ(f->randomValue(), 8.0f);
    EXPECT_EQ(f->randomValue(), 12.0f);
    EXPECT_EQ(draws, 2);
}

TEST_F(VxNumericAttributeTest, ClonesCopyValuesRangeAndCurves)
{
    auto* f = new VxAttributeFloat("F", model.get(), 1);
    f->setMinimum(-1.0f);
    f->setValue(0.5f, true);
    f->setEmptyAllowed(true);
    f->setEmpty(true);
    auto curve = defaultAnimationCurve();
    // The value comes before the time: this point is 4 at time 1, which the clone is asked for
    // below.
    curve->addPoint(4.0f, 1.0f, true);
    f->setAnimation(curve.release(), 3, true);
    auto other = VxTestModel::create("O");
    auto* copy = static_cast<VxAttributeFloat*>(f->cloneForModel(other.get()));
    EXPECT_EQ(copy->className(), "VxAttributeFloat");
    EXPECT_EQ(copy->value(), 0.5f);
    EXPECT_EQ(copy->minimum(), -1.0f);
    EXPECT_EQ(copy->variable(), 1);
    EXPECT_TRUE(copy->isEmpty());
    // The clone must have a curve object of its own, or a change to one attribute's curve would
    // show in the other.
    EXPECT_NE(copy->animations(3).at(0), f->animations(3).at(0));
    EXPECT_EQ(copy->curveValueAt(1.0f, 3), 4.0f);
}

TEST_F(VxNumericAttributeTest, EnumerationReadsZeroWithoutItsKey)
{
    auto* edge = new VxAttributeFrameEdgeState("Edge", model.get());
    listener.events.clear();
    edge->setValue(kFrameEdgeKill, false);
    edge->setValue(kFrameEdgeKill, false);
    EXPECT_EQ(notices(), 1u);
    read(edge, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("enum"));
        p.pack(1);
    });
    EXPECT_EQ(edge->value(), kFrameEdgeBlock);
    // Unlike the integer above, which keeps its value when the key is missing, an enumeration
    // falls back to its zero value, here from block to open.
    read(edge, [](auto& p) { p.pack_map(0); });
    EXPECT_EQ(edge->value(), kFrameEdgeOpen);
    EXPECT_EQ(notices(), 1u);
}
