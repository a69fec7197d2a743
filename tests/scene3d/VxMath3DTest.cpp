/*
 * Checks the free maths functions of the 3D scene with inputs whose results can be worked out by
 * hand: rotations, Bezier curves, polylines, matrix decomposition and integer parsing. Results
 * that pass through floating-point rounding are compared within a tolerance, while exact
 * comparison is kept for values that must come back untouched or snapped. Degenerate input gets as
 * much attention as ordinary input, because callers rely on finite results and on outputs that
 * stay unwritten.
 */
#include "scene3d/VxMath3D.h"

#include "core/VxTextNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using engine::Mat4;
using engine::Quaternion;
using engine::Vec3;

namespace {

constexpr float kTolerance = 1e-4f;

// Compares component by component, so q and -q do not match here although they are the same
// rotation; quaternionAngle() is the comparison that ignores the sign.
void expectNear(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

void expectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Quaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

TEST(VxMath3DTest, TheTwoEulerConventionsDifferInTheSignOfZAndScriptAnglesGoBack)
{
    // The sine and cosine of 45 degrees, half of the 90 degree turn, which are the z and w of a
    // quarter turn about z.
    const float half = std::sqrt(0.5f);
    expectNear(quaternionFromRotation(0.0f, 0.0f, 90.0f), Quaternion(0.0f, 0.0f, half, half));
    expectNear(eulerToQuaternion(0.0f, 0.0f, 90.0f), Quaternion(0.0f, 0.0f, -half, half));
    // quaternionToEuler() undoes eulerToQuaternion(), not quaternionFromRotation(): the quaternion
    // with z = -half reads back as +90.
    expectNear(quaternionToEuler(eulerToQuaternion(0.0f, 0.0f, 90.0f)), Vec3(0.0f, 0.0f, 90.0f));
    // Round trips away from the poles, on every axis at once.
    for (const Vec3& angles : {Vec3(10.0f, 20.0f, 30.0f), Vec3(-45.0f, 60.0f, -120.0f), Vec3(170.0f, -5.0f, 0.5f)}) {
        SCOPED_TRACE(angles.x);
        expectNear(quaternionToEuler(eulerToQuaternion(angles)), angles);
    }
    // The vector forms are the same functions.
    expectNear(quaternionFromRotation(Vec3(10.0f, 20.0f, 30.0f)), quaternionFromRotation(10.0f, 20.0f, 30.0f));
}

TEST(VxMath3DTest, QuaternionAngleCountsQAndMinusQAsTheSameOrientation)
{
    const Quaternion q = quaternionFromRotation(30.0f, 40.0f, 50.0f);
    EXPECT_NEAR(quaternionAngle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    // Angles go in as degrees and the difference comes out in radians: 90 degrees is 1.5707963.
    EXPECT_NEAR(quaternionAngle(Quaternion::identity(), quaternionFromRotation(0.0f, 90.0f, 0.0f)), 1.5707963f,
                kTolerance);
}

TEST(VxMath3DTest, LookAtTurnsZTowardsTheEyeAndDegenerateInputGivesTheIdentity)
{
    // Looking from (0, 0, 10) at the origin with y up is no rotation at all.
    expectNear(quaternionLookAt(Vec3(0, 0, 10), Vec3(), Vec3(0, 1, 0)), Quaternion::identity());
    // From +x: the z axis turns to +x.
    const Quaternion side = quaternionLookAt(Vec3(5, 0, 0), Vec3(), Vec3(0, 1, 0));
    expectNear(side * Vec3(0, 0, 1), Vec3(1, 0, 0));

    struct Case {
        Vec3 a, b, up;
    };
    const Case degenerate[] = {
        {Vec3(1, 2, 3), Vec3(1, 2, 3), Vec3(0, 1, 0)}, // a = b
        {Vec3(0, 0, 5), Vec3(), Vec3()},               // no up
        {Vec3(0, 5, 0), Vec3(), Vec3(0, 2, 0)},        // up along a - b
    };
    for (const Case& c : degenerate) {
        EXPECT_EQ(quaternionLookAt(c.a, c.b, c.up), Quaternion::identity());
        // The form with an output pointer reports failure by returning false and must leave the
        // target alone; a start value other than the identity makes a stray write visible.
        Quaternion kept(0.1f, 0.2f, 0.3f, 0.9f);
        EXPECT_FALSE(quaternionLookAt(c.a, c.b, c.up, &kept));
        EXPECT_EQ(kept, Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    }
}

TEST(VxMath3DTest, BezierEaseAndPolyline)
{
    // Two parabolas that meet at 0.5: 2 * 0.25^2 = 0.125 in the first half, 1 - 2 * 0.25^2 = 0.875
    // in the second.
    EXPECT_FLOAT_EQ(easeInOutQuad(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(easeInOutQuad(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(easeInOutQuad(0.75f), 0.875f);

    // Evenly spaced control points on a straight line make the curve that line at constant speed,
    // so its length is the distance p0 to p3, its middle is (1.5, 3, 0) and its tangent is the
    // same everywhere.
    const Vec3 p0(0, 0, 0), p1(1, 2, 0), p2(2, 4, 0), p3(3, 6, 0);
    EXPECT_NEAR(bezierLength(p0, p1, p2, p3), p0.distance(p3), kTolerance);
    expectNear(bezierPoint(0.5f, p0, p1, p2, p3), Vec3(1.5f, 3.0f, 0.0f));
    expectNear(bezierTangent(0.3f, p0, p1, p2, p3), (p3 - p0).getNormalized());
    // Two curves and a trailing point: 22 samples, the two lengths summed.
    std::vector<Vec3> samples;
    // Points are taken in fours: p0 to p3, then the same curve backwards. The ninth point
    // completes no curve and must add neither samples nor length.
    const std::vector<Vec3> points = {p0, p1, p2, p3, p3, p2, p1, p0, Vec3(9, 9, 9)};
    EXPECT_NEAR(bezierSampledLength(points, &samples), 2.0f * p0.distance(p3), kTolerance);
    EXPECT_EQ(samples.size(), 22u);

    const std::vector<Vec3> polyline = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 10, 0)};
    Vec3 nearest;
    // The nearest point is (10, 5, 0) on the second segment, so the distance along the line is 10
    // for the first segment plus 5.
    EXPECT_FLOAT_EQ(polylineDistanceOfPoint(polyline, Vec3(11, 5, 0), &nearest), 15.0f);
    expectNear(nearest, Vec3(10, 5, 0));
    // One point: 0 and that point; none: 0, nothing written.
    EXPECT_FLOAT_EQ(polylineDistanceOfPoint({Vec3(4, 5, 6)}, Vec3(0, 0, 0), &nearest), 0.0f);
    expectNear(nearest, Vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(polylineDistanceOfPoint({}, Vec3(1, 1, 1), &nearest), 0.0f);
    // Still the point of the call before, which shows that an empty polyline leaves the output
    // unwritten.
    expectNear(nearest, Vec3(4, 5, 6));
    // A line of two equal points projects onto that point.
    expectNear(projectPointOnLine(Vec3(2, 2, 2), Vec3(2, 2, 2), Vec3(7, 0, 1)), Vec3(2, 2, 2));
    // The line is not cut off at its two points: x = 7 lies beyond the second one at x = 2 and is
    // kept.
    expectNear(projectPointOnLine(Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(7, 3, 1)), Vec3(7, 0, 0));
}

TEST(VxMath3DTest, DecompositionOfRotationsScalesMirrorsAndCollapsedAxes)
{
    const Quaternion rotation = quaternionFromRotation(20.0f, -35.0f, 80.0f);
    Vec3 translation, scale;
    Quaternion found;
    Mat4 rotated = Mat4::createRotation(rotation);
    // Elements 12 to 14 hold the translation, as the matrix is stored by columns.
    rotated.m[12] = 4.0f;
    rotated.m[13] = 5.0f;
    rotated.m[14] = 6.0f;
    decomposeTransform(rotated, &translation, &found, &scale);
    // Compared exactly, unlike the scaled case below: rounding in the columns of a pure rotation
    // must not leak into the scale.
    EXPECT_EQ(scale, Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(quaternionAngle(found, rotation), 0.0f, 1e-3f);
    EXPECT_EQ(translation, Vec3(4.0f, 5.0f, 6.0f));

    // Scaled: the factors come back with the rotation.
    const Mat4 scaled = Mat4::createRotation(rotation) * Mat4::createScale(Vec3(2.0f, 3.0f, 4.0f));
    decomposeTransform(scaled, nullptr, &found, &scale);
    expectNear(scale, Vec3(2.0f, 3.0f, 4.0f));
    EXPECT_NEAR(quaternionAngle(found, rotation), 0.0f, 1e-3f);

    // One mirrored axis: three negative factors.
    decomposeTransform(Mat4::createScale(Vec3(-1.0f, 1.0f, 1.0f)), nullptr, nullptr, &scale);
    // Mirroring x alone gives a negative determinant, which no rotation has. With all three
    // factors at -1 the remaining rotation is diag(1, -1, -1), a half turn about x, and the
    // product is again diag(-1, 1, 1).
    EXPECT_LT(scale.x, 0.0f);
    EXPECT_LT(scale.y, 0.0f);
    EXPECT_LT(scale.z, 0.0f);

    // Collapsed columns stay finite: their scale is 0, their shear 0.
    for (const Vec3& factors : {Vec3(0.0f, 2.0f, 3.0f), Vec3(2.0f, 0.0f, 3.0f), Vec3(0.0f, 0.0f, 0.0f)}) {
        const Mat4 collapsed = Mat4::createScale(factors);
        Mat4 r;
        Vec3 shear;
        decomposeRotationScaleShear(collapsed, &r, &scale, &shear);
        EXPECT_TRUE(finite(scale) && finite(shear));
        // Reads as an implication: a factor of 0 must give a scale of exactly 0, and other factors
        // pass here unchecked.
        EXPECT_TRUE(factors.x != 0.0f || scale.x == 0.0f);
        EXPECT_TRUE(factors.y != 0.0f || scale.y == 0.0f);
        EXPECT_EQ(shear, Vec3());
        decomposeTransform(collapsed, &translation, &found, &scale);
        EXPECT_TRUE(finite(found) && finite(scale));
    }
}

TEST(VxMath3DTest, UpVectorsBlendAndIntegersReadLikeAStream)
{
    const Mat4 a = Mat4::createTranslation(5.0f, 5.0f, 5.0f);
    // A quarter turn about z takes the y axis to -x and the scale doubles it, so the up vector of
    // b is (-2, 0, 0). That of a is (0, 1, 0), as its translation plays no part.
    const Mat4 b = Mat4::createRotation(Vec3(0, 0, 1), 1.5707963f) * Mat4::createScale(Vec3(2.0f, 2.0f, 2.0f));
    expectNear(blendUpVectors(0.0f, a, b), Vec3(0, 1, 0));
    expectNear(blendUpVectors(1.0f, a, b), Vec3(-2, 0, 0));
    // Halfway between (0, 1, 0) and (-2, 0, 0): the blend is linear and the result is not
    // normalised.
    expectNear(blendUpVectors(0.5f, a, b), Vec3(-1, 0.5f, 0));

    EXPECT_EQ(signedNumberFromText("12ab"), 12);
    EXPECT_EQ(signedNumberFromText("a12"), 0);
    EXPECT_EQ(signedNumberFromText("  -7x"), -7);
}

TEST(VxMath3DTest, ParseIntegerReadsTheLeadingDecimalInteger)
{
    EXPECT_EQ(parseInteger("12ab"), 12);
    EXPECT_EQ(parseInteger("  -7 apples"), -7);
    EXPECT_EQ(parseInteger("a12"), 0);
    EXPECT_EQ(parseInteger(""), 0);
    // A number too large for 32 bits stops at the largest int instead of wrapping round.
    EXPECT_EQ(parseInteger("99999999999"), 2147483647);
}
