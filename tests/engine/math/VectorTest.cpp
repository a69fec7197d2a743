/*
 * Checks arithmetic, lengths, normalisation and angles for the 2, 3 and 4 component vectors, plus
 * line intersection in 2D. Inputs are small numbers whose results are mostly exact, so == can be
 * used widely, with float tolerance where roots or trigonometry come in. Normalising zero must
 * leave it zero in all three types.
 */
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr float kPi = 3.14159265358979f;
}

TEST(Vec2, ArithmeticAndComparison)
{
    Vec2 a(1, 2);
    Vec2 b(3, -4);
    EXPECT_EQ(a + b, Vec2(4, -2));
    EXPECT_EQ(a - b, Vec2(-2, 6));
    EXPECT_EQ(-a, Vec2(-1, -2));
    EXPECT_EQ(a * 2, Vec2(2, 4));
    EXPECT_EQ(2 * a, Vec2(2, 4));
    EXPECT_EQ(b / 2, Vec2(1.5f, -2));
    // Chains the compound operators: (1, 2) becomes (4, -2), then (3, -3), (9, -9) and finally
    // (4.5, -4.5).
    Vec2 c = a;
    c += b;
    c -= Vec2(1, 1);
    c *= 3;
    c /= 2;
    EXPECT_EQ(c, Vec2(4.5f, -4.5f));
    EXPECT_NE(a, b);
    EXPECT_EQ(Vec2(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(b.length(), 5);
    EXPECT_FLOAT_EQ(b.lengthSquared(), 25);
    EXPECT_FLOAT_EQ(a.distance(b), std::sqrt(40.0f));
    EXPECT_FLOAT_EQ(a.distanceSquared(b), 40);
    EXPECT_FLOAT_EQ(a.dot(b), -5);
    // In 2D the cross product is a single number, positive when the second vector lies
    // counter-clockwise from the first.
    EXPECT_FLOAT_EQ(Vec2::UNIT_X.cross(Vec2::UNIT_Y), 1);
}

TEST(Vec2, NormalizeLeavesZeroAndTinyVectorsFinite)
{
    Vec2 v(3, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    Vec2 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec2::ZERO);
    EXPECT_TRUE(Vec2::ZERO.getNormalized().isZero());
    // The square of 1e-30 underflows to 0 in float, so a length computed purely in float would
    // make this vector look like zero.
    Vec2 tiny(1e-30f, 0);
    EXPECT_FLOAT_EQ(tiny.getNormalized().x, 1.0f);
    // A subnormal value: the reciprocal of its length exceeds the float range, so multiplying by
    // it would give infinity. The check asks for finite components, not for an exact direction.
    Vec2 denormal(1e-44f, 1e-44f);
    Vec2 n = denormal.getNormalized();
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));
}

TEST(Vec2, AnglesAndRotation)
{
    struct Case {
        float angle;
        Vec2 expected;
    };
    const Case cases[] = {{0, Vec2(1, 0)}, {kPi / 2, Vec2(0, 1)}, {-kPi / 2, Vec2(0, -1)}, {kPi, Vec2(-1, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_TRUE(Vec2::forAngle(c.angle).fuzzyEquals(c.expected, 1e-6f));
        EXPECT_TRUE(Vec2(1, 0).rotateByAngle(Vec2::ZERO, c.angle).fuzzyEquals(c.expected, 1e-6f));
        // (3, 2) lies one unit to the right of the pivot (2, 2), so the result is the unit circle
        // point shifted by the pivot.
        EXPECT_TRUE(Vec2(3, 2).rotateByAngle(Vec2(2, 2), c.angle).fuzzyEquals(c.expected + Vec2(2, 2), 1e-6f));
    }
    EXPECT_FLOAT_EQ(Vec2(0, 2).getAngle(), kPi / 2);
    // The angle is signed and runs from this vector to the argument, so swapping the two flips the
    // sign.
    EXPECT_FLOAT_EQ(Vec2(1, 0).getAngle(Vec2(0, 5)), kPi / 2);
    EXPECT_FLOAT_EQ(Vec2(0, 5).getAngle(Vec2(1, 0)), -kPi / 2);
    EXPECT_FALSE(Vec2(1, 1).fuzzyEquals(Vec2(1.2f, 1), 0.1f));
    EXPECT_EQ(Vec2(0, 0).lerp(Vec2(4, 8), 0.25f), Vec2(1, 2));
}

TEST(Vec2, LineIntersection)
{
    // Starts outside the expected results, so an output left unwritten would be noticed.
    float s = -1;
    float t = -1;
    ASSERT_TRUE(Vec2::isLineIntersect(Vec2(0, 0), Vec2(2, 0), Vec2(1, -1), Vec2(1, 1), &s, &t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Crossing beyond the end of the first segment.
    ASSERT_TRUE(Vec2::isLineIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(3, -1), Vec2(3, 1), &s, &t));
    // The segments are treated as endless lines: true means they are not parallel, and s counts
    // lengths of the first segment. A caller wanting a real crossing must also check that s and t
    // lie between 0 and 1.
    EXPECT_FLOAT_EQ(s, 3.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Parallel lines give false, and so does a segment of zero length, which has no direction. The
    // last call also shows that the outputs are optional.
    EXPECT_FALSE(Vec2::isLineIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1), &s, &t));
    EXPECT_FALSE(Vec2::isLineIntersect(Vec2(0, 0), Vec2(0, 0), Vec2(0, 1), Vec2(1, 1)));
}

TEST(Vec3, ArithmeticCrossAndNormalize)
{
    Vec3 a(1, 2, 3);
    Vec3 b(-2, 0, 5);
    EXPECT_EQ(a + b, Vec3(-1, 2, 8));
    EXPECT_EQ(a - b, Vec3(3, 2, -2));
    EXPECT_EQ(-a, Vec3(-1, -2, -3));
    EXPECT_EQ(a * 2, Vec3(2, 4, 6));
    EXPECT_EQ(a / 2, Vec3(0.5f, 1, 1.5f));
    // (1, 2, 3) becomes (-1, 2, 8), then (-2, 4, 16), then (-3, 3, 15).
    Vec3 c = a;
    c += b;
    c *= 2;
    c -= Vec3(1, 1, 1);
    c /= 1;
    EXPECT_EQ(c, Vec3(-3, 3, 15));
    EXPECT_FLOAT_EQ(a.dot(b), 13);
    EXPECT_EQ(Vec3::UNIT_X.cross(Vec3::UNIT_Y), Vec3::UNIT_Z);
    EXPECT_EQ(Vec3::UNIT_Y.cross(Vec3::UNIT_Z), Vec3::UNIT_X);
    EXPECT_EQ(Vec3::UNIT_Z.cross(Vec3::UNIT_X), Vec3::UNIT_Y);
    Vec3 dst;
    // Swapping the operands reverses the result, so y cross x points along -z.
    Vec3::cross(Vec3::UNIT_Y, Vec3::UNIT_X, &dst);
    EXPECT_EQ(dst, -Vec3::UNIT_Z);
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).length(), 7);
    EXPECT_FLOAT_EQ(Vec3(2, 3, 6).getNormalized().z, 6.0f / 7);
    EXPECT_FLOAT_EQ(a.distance(a + Vec3(0, 3, 4)), 5);
    Vec3 zero;
    zero.normalize();
    EXPECT_TRUE(zero.isZero());
    // The second vector has length sqrt(2), so the angle must not depend on unit inputs.
    EXPECT_FLOAT_EQ(Vec3::angle(Vec3::UNIT_X, Vec3(1, 1, 0)), kPi / 4);
    EXPECT_EQ(Vec3(0, 0, 0).lerp(Vec3(2, 4, 8), 0.5f), Vec3(1, 2, 4));
}

TEST(Vec4, ArithmeticAndNormalize)
{
    Vec4 a(1, 2, 3, 4);
    EXPECT_EQ(a + Vec4::ONE, Vec4(2, 3, 4, 5));
    EXPECT_EQ(a - Vec4::ONE, Vec4(0, 1, 2, 3));
    EXPECT_EQ(a * 2, Vec4(2, 4, 6, 8));
    EXPECT_FLOAT_EQ(a.dot(Vec4::UNIT_W), 4);
    // w counts towards the length like the other components: sqrt(4) = 2.
    EXPECT_FLOAT_EQ(Vec4(1, 1, 1, 1).length(), 2);
    EXPECT_FLOAT_EQ(Vec4(0, 0, 0, 5).getNormalized().w, 1);
    Vec4 zero;
    zero.normalize();
    EXPECT_TRUE(zero.isZero());
}
