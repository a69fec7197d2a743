/*
 * Checks the engine's 4x4 float matrix against results worked out by hand, from its storage order
 * through transforms, inversion and decomposition to projection and view matrices. Most tests walk
 * a table of cases, comparing rotated values within a tolerance and keeping exact equality for
 * numbers that floats hold exactly. The expected values assume column vectors, so in A * B the
 * factor B acts first, and a view space that looks down -z. The tests share no mutable state, so
 * their order does not matter.
 */
#include "engine/math/Mat4.h"
#include "engine/math/MathExpect.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using engine::Mat4;
using engine::Quaternion;
using engine::Vec3;
using engine::Vec4;

namespace {

// As a float this lies slightly above a quarter turn, so its cosine is about -4e-8 and not 0.
// Results built from it need the near comparisons.
constexpr float kHalfPi = 1.57079632679f;

// Turns the out-parameter factory into a value, so a rotation can stand inside a product or a case
// table.
Mat4 rotationX(float a)
{
    Mat4 r;
    Mat4::createRotationX(a, &r);
    return r;
}

Mat4 rotationY(float a)
{
    Mat4 r;
    Mat4::createRotationY(a, &r);
    return r;
}

Mat4 rotationZ(float a)
{
    Mat4 r;
    Mat4::createRotationZ(a, &r);
    return r;
}

} // namespace

TEST(Mat4, StorageIsColumnMajorWithTranslationAt12)
{
    // The identity is symmetric and says nothing about row or column order; the translation below
    // settles that. Because memcmp compares bits, a negative zero in the matrix would fail here.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(Mat4().m, identity, sizeof(identity)), 0);
    EXPECT_TRUE(Mat4::IDENTITY.isIdentity());
    Mat4 t = Mat4::createTranslation(1, 2, 3);
    // Element (row, column) sits at column * 4 + row, so the x translation, in row 0 of column 3,
    // lands at index 12.
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    // The 16-value constructor reads rows.
    Mat4 rows(1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1);
    // The 7 is the fourth argument, which is row 0, column 3. It has to end up at m[12], the slot
    // createTranslation fills.
    EXPECT_EQ(rows, Mat4::createTranslation(7, 8, 9));
    // The array constructor takes storage order, unlike the 16-value one. Reading the array as
    // rows would transpose it and move the translation to indices 3, 7 and 11.
    EXPECT_EQ(Mat4(rows.m), rows);
    for (float v : Mat4::ZERO.m) {
        EXPECT_EQ(v, 0);
    }
}

TEST(Mat4, TransformsPointsAndVectors)
{
    // A point counts as w = 1 and picks up the translation, while a vector counts as w = 0 and
    // ignores it, so one input has two expected results.
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 in;
        Vec3 point;
        Vec3 vector;
    };
    // The last two names give the factors from left to right, but the right one acts first. T * R
    // turns (1, 0, 0) into (0, 1, 0) and then moves it to (10, 1, 0); R * T moves it to (11, 0, 0)
    // and then turns it to (0, 11, 0). The axis (0, 0, 5) shows that axes need not have unit
    // length, and a zero axis has to give the identity.
    const Case cases[] = {
        {"identity", Mat4::IDENTITY, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {"translation", Mat4::createTranslation(1, 2, 3), {0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
        {"scale", Mat4::createScale(Vec3(2, 3, 4)), {1, 1, 1}, {2, 3, 4}, {2, 3, 4}},
        {"rotate x 90", rotationX(kHalfPi), {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
        {"rotate y 90", rotationY(kHalfPi), {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
        {"rotate z 90", rotationZ(kHalfPi), {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"axis-angle z", Mat4::createRotation(Vec3(0, 0, 5), kHalfPi), {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"quaternion y", Mat4::createRotation(Quaternion(Vec3::UNIT_Y, kHalfPi)), {1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"zero axis", Mat4::createRotation(Vec3::ZERO, 1.0f), {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {"T then R", Mat4::createTranslation(10, 0, 0) * rotationZ(kHalfPi), {1, 0, 0}, {10, 1, 0}, {0, 1, 0}},
        {"R then T", rotationZ(kHalfPi) * Mat4::createTranslation(10, 0, 0), {1, 0, 0}, {0, 11, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(nearVec3(c.m.transformPoint(c.in), c.point));
        EXPECT_TRUE(nearVec3(c.m.transformVector(c.in), c.vector));
        // This overload overwrites its argument, so it must not use a component it has already
        // replaced.
        Vec3 inPlace = c.in;
        c.m.transformPoint(&inPlace);
        EXPECT_TRUE(nearVec3(inPlace, c.point));
        Vec4 h = c.m * Vec4(c.in.x, c.in.y, c.in.z, 1);
        EXPECT_TRUE(nearVec3(Vec3(h.x, h.y, h.z), c.point));
        // Affine matrices keep w at 1, which is why the check above can drop it without dividing.
        EXPECT_FLOAT_EQ(h.w, 1);
    }
}

TEST(Mat4, InPlaceOperationsPostMultiply)
{
    // Pairs a member operation with the matrix it should multiply on the right.
    struct Case {
        const char* name;
        std::function<void(Mat4&)> inPlace;
        Mat4 factor;
    };
    // Translation, rotation and scale are mixed so that the multiplication side shows. For
    // translate(4, 5, 6) the y offset must become 2 + 2 * 5 = 12; multiplying on the left would
    // give 2 + 5 = 7.
    const Mat4 base = Mat4::createTranslation(1, 2, 3) * rotationY(0.3f) * Mat4::createScale(Vec3(2, 2, 2));
    const Case cases[] = {
        {"translate", [](Mat4& m) { m.translate(4, 5, 6); }, Mat4::createTranslation(4, 5, 6)},
        {"rotate axis", [](Mat4& m) { m.rotate(Vec3(1, 1, 0), 0.7f); }, Mat4::createRotation(Vec3(1, 1, 0), 0.7f)},
        {"rotate quaternion", [](Mat4& m) { m.rotate(Quaternion(Vec3::UNIT_X, 1.1f)); },
         Mat4::createRotation(Quaternion(Vec3::UNIT_X, 1.1f))},
        {"rotateX", [](Mat4& m) { m.rotateX(0.5f); }, rotationX(0.5f)},
        {"rotateY", [](Mat4& m) { m.rotateY(0.5f); }, rotationY(0.5f)},
        {"rotateZ", [](Mat4& m) { m.rotateZ(0.5f); }, rotationZ(0.5f)},
        {"scale", [](Mat4& m) { m.scale(1, 2, 3); }, Mat4::createScale(Vec3(1, 2, 3))},
        {"multiply", [](Mat4& m) { m.multiply(Mat4::createTranslation(0, 1, 0)); }, Mat4::createTranslation(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m = base;
        c.inPlace(m);
        EXPECT_TRUE(nearMat4(m, base * c.factor));
    }
    // The out-parameter product may alias its inputs.
    Mat4 a = rotationX(0.4f);
    // Computed before a is overwritten. A product that stored elements straight into a would go on
    // to read values it had already changed.
    Mat4 expected = a * a;
    Mat4::multiply(a, a, &a);
    EXPECT_TRUE(nearMat4(a, expected));
}

TEST(Mat4, InverseUndoesTransforms)
{
    // The last case has a determinant of about 1e-9 yet is invertible, so inverse() must not take
    // a merely small determinant for zero.
    const Mat4 cases[] = {
        Mat4::IDENTITY,
        Mat4::createTranslation(3, -4, 5),
        Mat4::createScale(Vec3(0.5f, 2, 4)),
        Mat4::createTranslation(1, 2, 3) * Mat4::createRotation(Vec3(1, 2, 3), 0.9f) * Mat4::createScale(Vec3(2, 1, 3)),
        rotationZ(2.0f) * Mat4::createScale(Vec3(0.001f, 0.001f, 0.001f)),
    };
    for (const Mat4& m : cases) {
        Mat4 inv = m;
        // inverse() works in place and reports success. The assertion ends the test on failure,
        // since the comparisons below would then mean nothing.
        ASSERT_TRUE(inv.inverse());
        // The tolerance is wider than the default because the factors differ greatly in size, up
        // to 1000 against 0.001, and rounding grows in the product.
        EXPECT_TRUE(nearMat4(m * inv, Mat4::IDENTITY, 1e-4f));
        EXPECT_TRUE(nearMat4(m.getInversed(), inv));
    }
    // A zero scale on y flattens space and makes the determinant 0, so no inverse exists.
    Mat4 singular = Mat4::createScale(Vec3(1, 0, 1));
    Mat4 copy = singular;
    EXPECT_FALSE(singular.inverse());
    // A failed inversion must leave the matrix as it was. getInversed() has no return flag, so for
    // a singular matrix it hands back an unchanged copy.
    EXPECT_EQ(singular, copy);
    EXPECT_EQ(Mat4::ZERO.getInversed(), Mat4::ZERO);
}

TEST(Mat4, TransposeAndDeterminant)
{
    // Sixteen different values make a misplaced element visible.
    Mat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Mat4 t = m.getTransposed();
    EXPECT_EQ(t, Mat4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
    t.transpose();
    EXPECT_EQ(t, m);
    EXPECT_FLOAT_EQ(Mat4::createScale(Vec3(2, 3, 4)).determinant(), 24);
    // The rows are evenly spaced, so row 0 plus row 2 is twice row 1 (1 + 9 = 2 * 5) and the
    // determinant is 0. EXPECT_FLOAT_EQ leaves almost no slack around 0, but products of such
    // small integers are exact in float.
    EXPECT_FLOAT_EQ(m.determinant(), 0);
    EXPECT_EQ(Mat4::IDENTITY.getNegated().m[0], -1);
}

TEST(Mat4, DecomposeRecoversTranslationRotationScale)
{
    struct Case {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
    };
    // A half turn has a trace of 1 + 2 * cos(pi) = -1 and a quaternion w near 0, so w cannot serve
    // as the divisor when the rotation is extracted. In the mirrored case the determinant is
    // negative, which no rotation can express, so the flip has to come back as a negative scale,
    // here on z.
    const Case cases[] = {
        {{0, 0, 0}, Quaternion::IDENTITY, {1, 1, 1}},
        {{1, 2, 3}, Quaternion(Vec3::UNIT_Y, kHalfPi), {1, 1, 1}},
        {{-5, 0, 9}, Quaternion(Vec3(1, 1, 1), 2.5f), {2, 3, 4}},
        {{0, 0, 0}, Quaternion(Vec3::UNIT_X, 3.14159265f), {1, 1, 1}}, // half turns take the other branches
        {{0, 0, 0}, Quaternion(Vec3::UNIT_Y, 3.14159265f), {0.5f, 0.5f, 0.5f}},
        {{0, 0, 0}, Quaternion(Vec3::UNIT_Z, 3.14159265f), {1, 2, 1}},
        {{7, 7, 7}, Quaternion(Vec3(0, 1, 0), 0.2f), {1, 1, -2}}, // mirrored on z
    };
    for (const Case& c : cases) {
        // Scale acts first, then rotation, then translation. decompose() splits a matrix in this
        // same order, so the parts come back as they went in.
        Mat4 m = Mat4::createTranslation(c.translation) * Mat4::createRotation(c.rotation) * Mat4::createScale(c.scale);
        Vec3 t;
        Vec3 s;
        Quaternion q;
        // The outputs go scale, rotation, translation, the reverse of the fields in Case.
        ASSERT_TRUE(m.decompose(&s, &q, &t));
        EXPECT_TRUE(nearVec3(t, c.translation));
        EXPECT_TRUE(nearVec3(s, c.scale));
        // Extraction may return q or -q, so comparing components could fail on a correct rotation.
        EXPECT_TRUE(sameRotation(q, c.rotation));
        EXPECT_NEAR(q.length(), 1.0f, 1e-6f);
        // Rebuilding gives the same matrix.
        EXPECT_TRUE(nearMat4(Mat4::createTranslation(t) * Mat4::createRotation(q) * Mat4::createScale(s), m, 1e-4f));
        Vec3 only;
        // getScale() has to agree with decompose() on the sign too, giving -2 on z for the
        // mirrored case.
        m.getScale(&only);
        EXPECT_TRUE(nearVec3(only, c.scale));
        EXPECT_TRUE(nearVec3(m.getTranslation(), c.translation));
    }
    // Recognisable values, unlike the identity, so that a write by the failing call would show.
    Quaternion untouched(1, 2, 3, 4);
    // With a zero y scale one axis has no direction left, so no rotation can be found. The null
    // pointers show that unwanted outputs may be left out.
    EXPECT_FALSE(Mat4::createScale(Vec3(1, 0, 1)).decompose(nullptr, &untouched, nullptr));
    EXPECT_EQ(untouched, Quaternion(1, 2, 3, 4));
}

TEST(Mat4, AxisVectors)
{
    // After a quarter turn about z the right axis points along +y and the up axis along -x. These
    // are the first two columns of the matrix.
    Mat4 m = rotationZ(kHalfPi);
    Vec3 v;
    m.getUpVector(&v);
    EXPECT_TRUE(nearVec3(v, Vec3(-1, 0, 0)));
    m.getRightVector(&v);
    EXPECT_TRUE(nearVec3(v, Vec3(0, 1, 0)));
    // Forward is the negated third column, in line with a view that looks down -z.
    EXPECT_TRUE(nearVec3(Mat4::IDENTITY.getForwardVector(), Vec3(0, 0, -1)));
    Mat4::IDENTITY.getBackVector(&v);
    EXPECT_EQ(v, Vec3::UNIT_Z);
    Mat4::IDENTITY.getDownVector(&v);
    EXPECT_EQ(v, -Vec3::UNIT_Y);
    Mat4::IDENTITY.getLeftVector(&v);
    EXPECT_EQ(v, -Vec3::UNIT_X);
}

TEST(Mat4, ProjectionsMapTheViewVolumeToClipSpace)
{
    // The expected point is given after the division by w, where the visible volume spans -1 to 1
    // on each axis.
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 in;
        Vec3 ndc;
    };
    Mat4 ortho;
    // Near and far are distances along -z, so near = -1024 lies at z = 1024 and maps to -1, while
    // z = 0 falls midway and maps to 0.
    Mat4::createOrthographicOffCenter(0, 1136, 0, 640, -1024, 1024, &ortho);
    Mat4 centred;
    Mat4::createOrthographic(200, 100, 1, 11, &centred);
    Mat4 persp;
    // With a 90 degree vertical field and aspect 2, the half height at depth 10 is 10 and the half
    // width 20, so (20, 10, -10) hits the corner. Its depth is 101/99 - 200/(99 * 10), about
    // 0.81818.
    Mat4::createPerspective(90, 2, 1, 100, &persp);
    const Case cases[] = {
        {"ortho corner", ortho, {0, 0, 0}, {-1, -1, 0}},
        {"ortho far corner", ortho, {1136, 640, 0}, {1, 1, 0}},
        {"ortho near", ortho, {568, 320, 1024}, {0, 0, -1}},
        {"ortho far", ortho, {568, 320, -1024}, {0, 0, 1}},
        {"centred ortho", centred, {100, -50, -1}, {1, -1, -1}},
        {"centred ortho far", centred, {0, 0, -11}, {0, 0, 1}},
        {"perspective near", persp, {0, 0, -1}, {0, 0, -1}},
        {"perspective far", persp, {0, 0, -100}, {0, 0, 1}},
        {"perspective edge", persp, {20, 10, -10}, {1, 1, 0.818181f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec4 clip = c.m * Vec4(c.in.x, c.in.y, c.in.z, 1);
        // For the perspective matrix clip.w is the distance in front of the eye, 10 in the edge
        // case; for the orthographic ones it stays 1.
        EXPECT_TRUE(nearVec3(Vec3(clip.x, clip.y, clip.z) / clip.w, c.ndc));
    }
}

TEST(Mat4, LookAtPutsTheTargetStraightAhead)
{
    struct Case {
        Vec3 eye;
        Vec3 target;
        Vec3 up;
    };
    // In the second case up is not perpendicular to the view direction and has to be straightened.
    // The third looks straight down, so it needs an up other than y, which would be parallel to
    // the view.
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
        {{3, 4, 5}, {-1, 2, 0}, {0, 1, 0}},
        {{0, 10, 0}, {0, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Mat4 view;
        Mat4::createLookAt(c.eye, c.target, c.up, &view);
        // A view matrix keeps lengths, so the target must land exactly this far down -z: 5 units
        // in the first case.
        float d = c.eye.distance(c.target);
        EXPECT_TRUE(nearVec3(view.transformPoint(c.eye), Vec3::ZERO));
        EXPECT_TRUE(nearVec3(view.transformPoint(c.target), Vec3(0, 0, -d), 1e-4f));
        // The up vector stays in the upper half of the view.
        EXPECT_GT(view.transformVector(c.up).y, 0);
        // A determinant of 1 means the view neither scales nor mirrors.
        EXPECT_NEAR(view.determinant(), 1.0f, 1e-5f);
    }
}
