/*
 * Checks quaternion rotation, products, inversion, conversion and interpolation, often against the
 * matrix class as a second opinion. Rotations go through sameRotation, which ignores the overall
 * sign, while exact equality is kept for identities, end points and simple components. Components
 * are ordered x, y, z, w, and in a * b the right operand acts first, as with matrices.
 */
#include "engine/math/Quaternion.h"
#include "engine/math/Mat4.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Mat4;
using engine::Quaternion;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;
}

TEST(Quaternion, AxisAngleRotatesVectors)
{
    struct Case {
        Vec3 axis;
        float angle;
        Vec3 in;
        Vec3 out;
    };
    // A third of a turn about (1, 1, 1) cycles the axes, taking x to y, y to z and z to x, which
    // gives an exact expected vector without aligning the axis to one of them.
    const Case cases[] = {
        {{0, 0, 1}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 7}, kPi / 2, {1, 0, 0}, {0, 1, 0}}, // axis need not be unit length
        {{1, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, kPi, {1, 0, 0}, {-1, 0, 0}},
        {{1, 1, 1}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, 1.0f, {1, 2, 3}, {1, 2, 3}}, // zero axis: identity
    };
    for (const Case& c : cases) {
        Quaternion q;
        Quaternion::createFromAxisAngle(c.axis, c.angle, &q);
        EXPECT_TRUE(nearVec3(q * c.in, c.out));
        // The matrix of the quaternion does the same.
        EXPECT_TRUE(nearVec3(Mat4::createRotation(q).transformPoint(c.in), c.out));
        // The constructor and the factory must agree, including on scaled and zero axes.
        EXPECT_TRUE(sameRotation(Quaternion(c.axis, c.angle), q));
    }
    EXPECT_EQ(Quaternion(), Quaternion::IDENTITY);
    EXPECT_TRUE(Quaternion::identity().isIdentity());
    EXPECT_TRUE(Quaternion::zero().isZero());
}

TEST(Quaternion, MultiplyComposesLikeMatrices)
{
    // The axes are not parallel, so a * b and b * a differ and a swapped operand order would fail
    // below.
    const Quaternion a(Vec3(1, 2, 3), 0.8f);
    const Quaternion b(Vec3(-2, 0, 1), 1.9f);
    const Vec3 v(0.3f, -1, 2);
    EXPECT_TRUE(nearVec3((a * b) * v, a * (b * v)));
    EXPECT_TRUE(nearMat4(Mat4::createRotation(a * b), Mat4::createRotation(a) * Mat4::createRotation(b)));
    Quaternion c = a;
    c.multiply(b);
    // Exact equality holds the in-place forms to the very same arithmetic as operator*.
    EXPECT_EQ(c, a * b);
    c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
    EXPECT_TRUE(sameRotation(a * Quaternion::IDENTITY, a));
}

TEST(Quaternion, InverseAndNormalize)
{
    Quaternion q(Vec3(0, 1, 1), 1.2f);
    EXPECT_TRUE(sameRotation(q * q.getInversed(), Quaternion::IDENTITY));
    // Not of unit length, so the inverse must divide the conjugate by the squared length: -2 / 4 =
    // -0.5. Conjugating alone would give -2.
    Quaternion scaled(0, 0, 2, 0);
    ASSERT_TRUE(scaled.inverse());
    EXPECT_FLOAT_EQ(scaled.z, -0.5f);
    Quaternion zero = Quaternion::ZERO;
    // Zero has no inverse, so the call reports false and keeps the value. normalize() must
    // likewise leave zero alone and not divide by its length.
    EXPECT_FALSE(zero.inverse());
    EXPECT_TRUE(zero.isZero());
    zero.normalize();
    EXPECT_TRUE(zero.isZero());
    Quaternion identity;
    EXPECT_TRUE(identity.inverse());
    EXPECT_EQ(identity, Quaternion::IDENTITY);
    // The length is 5, which gives 3/5 and 4/5.
    Quaternion n(0, 3, 0, 4);
    n.normalize();
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
    EXPECT_EQ(n.getConjugated(), Quaternion(0, -0.6f, 0, 0.8f));
}

TEST(Quaternion, FromRotationMatrix)
{
    struct Case {
        Vec3 axis;
        float angle;
    };
    // Angles near a half turn make the trace negative and exercise every branch.
    const Case cases[] = {{{0, 0, 1}, 0.0f},     {{1, 0, 0}, 1.0f}, {{0, 1, 0}, 3.0f}, {{0, 0, 1}, 3.1f},
                          {{1, 0, 0}, kPi},      {{0, 1, 0}, kPi},  {{0, 0, 1}, kPi},  {{1, 2, 3}, 2.9f},
                          {{-3, 1, 0.5f}, 5.0f}, {{1, 1, 0}, -2.0f}};
    for (const Case& c : cases) {
        // For an angle of 5 radians w is cos(2.5), which is negative. The extraction may return
        // the opposite sign, so the comparison has to accept both.
        Quaternion expected(c.axis, c.angle);
        Quaternion q;
        Quaternion::createFromRotationMatrix(Mat4::createRotation(expected), &q);
        EXPECT_TRUE(sameRotation(q, expected)) << c.angle;
        // A scaled and translated transform gives the same rotation.
        Mat4 full =
            Mat4::createTranslation(4, 5, 6) * Mat4::createRotation(expected) * Mat4::createScale(Vec3(2, 3, 4));
        // The constructor has to remove the 2, 3, 4 scale from the axes before reading the
        // rotation; leftover scale would distort the result.
        EXPECT_TRUE(sameRotation(Quaternion(full), expected)) << c.angle;
    }
    Quaternion fromSingular;
    Quaternion::createFromRotationMatrix(Mat4::ZERO, &fromSingular);
    // A zero matrix holds no rotation, and the fallback is the identity, not NaN.
    EXPECT_EQ(fromSingular, Quaternion::IDENTITY);
}

TEST(Quaternion, ToAxisAngle)
{
    Vec3 axis;
    EXPECT_NEAR(Quaternion(Vec3(0, 2, 0), 1.5f).toAxisAngle(&axis), 1.5f, 1e-6f);
    EXPECT_TRUE(nearVec3(axis, Vec3::UNIT_Y));
    EXPECT_EQ(Quaternion::IDENTITY.toAxisAngle(&axis), 0.0f);
    // The identity has no axis of its own, so x is returned to keep the output a unit vector.
    EXPECT_EQ(axis, Vec3::UNIT_X);
}

TEST(Quaternion, Interpolation)
{
    const Quaternion a = Quaternion::IDENTITY;
    const Quaternion b(Vec3::UNIT_Z, kPi / 2);
    struct Case {
        float t;
        float angle; // about z
    };
    // slerp turns at constant speed, so the angle is t times 90 degrees. A normalised lerp would
    // reach about 21.6 degrees at t = 0.25, not 22.5, and would fail.
    const Case cases[] = {{0, 0}, {0.25f, kPi / 8}, {0.5f, kPi / 4}, {1, kPi / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Quaternion s = Quaternion::slerp(a, b, c.t);
        EXPECT_TRUE(sameRotation(s, Quaternion(Vec3::UNIT_Z, c.angle)));
        EXPECT_NEAR(s.length(), 1.0f, 1e-6f);
    }
    // The end points must come back exactly, without rounding from the trigonometry.
    EXPECT_EQ(Quaternion::slerp(a, b, 0), a);
    EXPECT_EQ(Quaternion::slerp(a, b, 1), b);
    // The shorter arc is taken even when the second quaternion has the opposite sign.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // negB is the same rotation as b, but its dot product with a is negative. Without flipping one
    // sign the midpoint would be -135 degrees, not 45.
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, negB, 0.5f), Quaternion(Vec3::UNIT_Z, kPi / 4)));
    // Nearly equal quaternions stay finite and unit length.
    Quaternion close(Vec3::UNIT_Z, 1e-4f);
    // The dot product of these two rounds to 1, so dividing by the sine of the angle between them
    // would be 0 / 0. slerp needs another path here.
    Quaternion mid = Quaternion::slerp(a, close, 0.5f);
    EXPECT_TRUE(std::isfinite(mid.w));
    EXPECT_NEAR(mid.length(), 1.0f, 1e-6f);

    Quaternion l;
    Quaternion::lerp(Quaternion(0, 0, 0, 1), Quaternion(1, 0, 0, 0), 0.25f, &l);
    // lerp blends components and does not normalise; the result is about 0.79 long.
    EXPECT_EQ(l, Quaternion(0.25f, 0, 0, 0.75f));
}
