/*
 * Checks a holder of animation curves keyed by state, from its untouched form through assigning,
 * editing and copying to being emptied again. Reads have to work at each of these stages, also
 * when there is no curve to find.
 */
#include "core/attributes/VxLazyCurveMap.h"

#include <gtest/gtest.h>

namespace {

// The one point lies at time 0, so valueAt(0) gives back the value and tells which curve was
// found.
VxCurveMap mapWithCurveAt(std::int32_t state, float value)
{
    VxCurveMap curves;
    curves.emplace(state, defaultAnimationCurve());
    curves[state]->addPoint(value, 0.0f, true);
    return curves;
}

} // namespace

TEST(VxLazyCurveMapTest, StartsEmptyAndFindsNothing)
{
    VxLazyCurveMap curves;
    EXPECT_TRUE(curves.empty());
    EXPECT_TRUE(curves.map().empty());
    EXPECT_EQ(curves.find(0), nullptr);
    EXPECT_TRUE(curves.copy().empty());
}

TEST(VxLazyCurveMapTest, AssignEditAndCopyKeepTheCurves)
{
    VxLazyCurveMap curves;
    curves.assign(mapWithCurveAt(2, 5.0f));
    ASSERT_NE(curves.find(2), nullptr);
    EXPECT_EQ(curves.find(1), nullptr);
    EXPECT_FLOAT_EQ(curves.find(2)->valueAt(0.0f), 5.0f);

    curves.edit().emplace(7, defaultAnimationCurve());
    EXPECT_EQ(curves.map().size(), 2u);

    // A copy holds curves of its own.
    VxLazyCurveMap copies = curves.copy();
    ASSERT_EQ(copies.map().size(), 2u);
    // Different pointers with equal values: the curve itself was copied, not the pointer to it.
    EXPECT_NE(copies.find(2), curves.find(2));
    EXPECT_FLOAT_EQ(copies.find(2)->valueAt(0.0f), 5.0f);

    // Assigning nothing lets every curve go; an emptied map reads as empty.
    curves.assign(VxCurveMap());
    EXPECT_TRUE(curves.empty());
    EXPECT_EQ(curves.find(2), nullptr);
    copies.edit().clear();
    EXPECT_TRUE(copies.empty());
    EXPECT_TRUE(copies.copy().empty());
}
