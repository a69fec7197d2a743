/*
 * Checks the geometry types against results worked out by hand: boxes, planes, rays, oriented
 * boxes and the view volume. Many tests run a table of cases through one loop and print the case
 * on failure, so a new situation usually needs just one more row. Results that involve angles or
 * roots are compared with a tolerance. Boxes are tested against each other in both directions,
 * since the answer must not depend on which one asks.
 */
#include "engine/math/AABB.h"
#include "engine/math/Frustum.h"
#include "engine/math/Mat4.h"
#include "engine/math/MathExpect.h"
#include "engine/math/OBB.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AABB;
using engine::Mat4;
using engine::Plane;
using engine::PointSide;
using engine::Quaternion;
using engine::Ray;
using engine::Vec3;

TEST(AABB, EmptyBoxes)
{
    AABB empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.containPoint(Vec3::ZERO));
    EXPECT_FALSE(empty.intersects(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1))));
    // Moving an empty box must not turn its bounds into those of a real one.
    empty.transform(Mat4::createTranslation(1, 2, 3));
    EXPECT_TRUE(empty.isEmpty());
    // Merging into an empty box gives the other box; merging an empty box changes nothing.
    AABB box(Vec3(1, 2, 3), Vec3(4, 5, 6));
    empty.merge(box);
    EXPECT_EQ(empty._min, box._min);
    EXPECT_EQ(empty._max, box._max);
    box.merge(AABB());
    EXPECT_EQ(box._min, Vec3(1, 2, 3));
    EXPECT_EQ(box._max, Vec3(4, 5, 6));
    box.reset();
    EXPECT_TRUE(box.isEmpty());
    // A box of a single point has equal bounds and still counts as a box, not as empty.
    EXPECT_FALSE(AABB(Vec3::ZERO, Vec3::ZERO).isEmpty());
}

TEST(AABB, MergeContainAndIntersect)
{
    AABB box(Vec3(0, 0, 0), Vec3(2, 2, 2));
    EXPECT_EQ(box.getCenter(), Vec3(1, 1, 1));
    // Merging works axis by axis: x takes -1 from the new box and keeps 2, y grows from 2 to 3,
    // and z already covers the new box.
    box.merge(AABB(Vec3(-1, 1, 1), Vec3(1, 3, 1)));
    EXPECT_EQ(box._min, Vec3(-1, 0, 0));
    EXPECT_EQ(box._max, Vec3(2, 3, 2));

    struct PointCase {
        Vec3 p;
        bool inside;
    };
    const AABB unit(Vec3(0, 0, 0), Vec3(1, 1, 1));
    // The bounds are inclusive: both extreme corners of the unit box count as inside.
    const PointCase points[] = {
        {{0.5f, 0.5f, 0.5f}, true},    {{0, 0, 0}, true},       {{1, 1, 1}, true}, {{1.01f, 0.5f, 0.5f}, false},
        {{0.5f, -0.01f, 0.5f}, false}, {{0.5f, 0.5f, 2}, false}};
    for (const PointCase& c : points) {
        EXPECT_EQ(unit.containPoint(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
    struct BoxCase {
        AABB other;
        bool hit;
    };
    const BoxCase boxes[] = {{{{0.5f, 0.5f, 0.5f}, {2, 2, 2}}, true},
                             {{{1, 0, 0}, {2, 1, 1}}, true}, // touching face
                             {{{1.1f, 0, 0}, {2, 1, 1}}, false},
                             {{{0, 0, -3}, {1, 1, -0.1f}}, false},
                             {{{-5, -5, -5}, {5, 5, 5}}, true}};
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(unit.intersects(c.other), c.hit);
        EXPECT_EQ(c.other.intersects(unit), c.hit);
    }
}

TEST(AABB, TransformBoundsTheTransformedCorners)
{
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 min;
        Vec3 max;
    };
    // Half sizes 1, 2 and 3 all differ, so a mix-up of axes shows in the result.
    const AABB box(Vec3(-1, -2, -3), Vec3(1, 2, 3));
    // For 45 degrees the x bound comes from the corner (1, -2): (1 + 2) / √2 = 2.1213.
    // Transforming only the min and max corners would miss it, so all the corners have to count.
    const Case cases[] = {
        {"translate", Mat4::createTranslation(10, 0, 0), {9, -2, -3}, {11, 2, 3}},
        {"scale", Mat4::createScale(Vec3(2, 1, 0.5f)), {-2, -2, -1.5f}, {2, 2, 1.5f}},
        {"rotate z 90", Mat4::createRotation(Vec3::UNIT_Z, 1.57079632679f), {-2, -1, -3}, {2, 1, 3}},
        {"rotate z 45",
         Mat4::createRotation(Vec3::UNIT_Z, 0.785398163f),
         {-2.1213203f, -2.1213203f, -3},
         {2.1213203f, 2.1213203f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // transform() changes the box in place, so each case starts from a fresh copy.
        AABB t = box;
        t.transform(c.m);
        EXPECT_TRUE(nearVec3(t._min, c.min));
        EXPECT_TRUE(nearVec3(t._max, c.max));
    }
    Vec3 corners[8];
    box.getCorners(corners);
    AABB rebuilt;
    rebuilt.updateMinMax(corners, 8);
    EXPECT_EQ(rebuilt._min, box._min);
    EXPECT_EQ(rebuilt._max, box._max);
}

TEST(Plane, ConstructionAndDistance)
{
    // Built from a normal and a point: the normal is brought to length 1, the distance is its dot
    // product with the point, 3, and a point at height 10 lies 10 - 3 = 7 in front.
    Plane ground(Vec3(0, 2, 0), Vec3(5, 3, 5));
    EXPECT_EQ(ground.getNormal(), Vec3::UNIT_Y);
    EXPECT_FLOAT_EQ(ground.getDist(), 3);
    EXPECT_FLOAT_EQ(ground.dist2Plane(Vec3(0, 10, 0)), 7);
    EXPECT_EQ(ground.getSide(Vec3(0, 10, 0)), PointSide::FRONT_PLANE);
    EXPECT_EQ(ground.getSide(Vec3(0, 0, 0)), PointSide::BEHIND_PLANE);
    EXPECT_EQ(ground.getSide(Vec3(9, 3, -9)), PointSide::IN_PLANE);

    // In this form the number is divided along with the normal: both are halved, which gives a
    // distance of 2.
    Plane scaled(Vec3(0, 0, 2), 4.0f); // 2z = 4, that is z = 2
    EXPECT_FLOAT_EQ(scaled.dist2Plane(Vec3(0, 0, 2)), 0);
    // The order of the points sets the facing: the edges (1, 0, 0) and (0, 1, 0) have the cross
    // product +z. Swapping the last two points would turn the normal round.
    Plane fromPoints(Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0, 1, 1));
    EXPECT_TRUE(nearVec3(fromPoints.getNormal(), Vec3::UNIT_Z));
    EXPECT_FLOAT_EQ(fromPoints.getDist(), 1);
}

TEST(Ray, HitsBoxes)
{
    const AABB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        bool hit;
        float distance;
    };
    // Distances are in world units whatever the length of the direction. The diagonal ray runs
    // from (3, 3) to (1, 1), which is 2√2. A start inside gives 0, and running along an edge
    // counts as a hit. The last ray is still at y = 2 when it reaches x = 1, so it passes above
    // the corner.
    const Case cases[] = {
        {"straight on", {0, 0, 5}, {0, 0, -1}, true, 4},
        {"unnormalised direction", {0, 0, 5}, {0, 0, -10}, true, 4},
        {"diagonal", {3, 3, 0}, {-1, -1, 0}, true, 2.8284271f},
        {"from inside", {0, 0, 0}, {1, 0, 0}, true, 0},
        {"pointing away", {0, 0, 5}, {0, 0, 1}, false, 0},
        {"passing beside", {2, 0, 5}, {0, 0, -1}, false, 0},
        {"grazing an edge", {1, 0, 5}, {0, 0, -1}, true, 4},
        {"missing the corner", {0, 3, 0}, {1, -1, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ray ray(c.origin, c.direction);
        float d = -1;
        ASSERT_EQ(ray.intersects(box, &d), c.hit);
        // On a miss the distance has no meaning and is not checked.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-5f);
        }
    }
    EXPECT_FALSE(Ray(Vec3::ZERO, Vec3::UNIT_X).intersects(AABB()));
}

TEST(Ray, HitsPlanes)
{
    const Plane ground(Vec3::UNIT_Y, 0.0f);
    // The constructor normalises the direction, so the distance below is 10 and not 5.
    Ray down(Vec3(1, 10, 2), Vec3(0, -2, 0));
    EXPECT_EQ(down._direction, Vec3(0, -1, 0));
    float d = -1;
    ASSERT_TRUE(down.intersects(ground, &d));
    EXPECT_FLOAT_EQ(d, 10);
    EXPECT_TRUE(nearVec3(down.intersects(ground), Vec3(1, 0, 2)));

    // The direction has length 5, so falling 4 units takes a distance of 5 and moves the hit 3
    // along x.
    Ray slanted(Vec3(0, 4, 0), Vec3(3, -4, 0));
    EXPECT_TRUE(nearVec3(slanted.intersects(ground), Vec3(3, 0, 0)));
    ASSERT_TRUE(slanted.intersects(ground, &d));
    EXPECT_FLOAT_EQ(d, 5);

    Ray up(Vec3(0, 4, 0), Vec3(0, 1, 0));
    EXPECT_FALSE(up.intersects(ground, &d));
    EXPECT_TRUE(nearVec3(up.intersects(ground), Vec3::ZERO)); // the line still crosses behind the origin
    // With no crossing at all, the point overload gives back the origin and dist() is infinite.
    // Only the bool overload says whether the ray hits.
    Ray parallel(Vec3(0, 4, 0), Vec3(1, 0, 0));
    EXPECT_FALSE(parallel.intersects(ground, &d));
    EXPECT_EQ(parallel.intersects(ground), parallel._origin);
    EXPECT_TRUE(std::isinf(parallel.dist(ground)));
}

TEST(Ray, Transform)
{
    Ray ray(Vec3(1, 0, 0), Vec3(1, 0, 0));
    // The product applies from right to left: the origin (1, 0, 0) is scaled to (3, 0, 0), turned
    // to (0, 3, 0) and moved to (0, 8, 0). The direction ignores the move and ends up with length
    // 1 again despite the scale.
    ray.transform(Mat4::createTranslation(0, 5, 0) * Mat4::createRotation(Vec3::UNIT_Z, 1.57079632679f) *
                  Mat4::createScale(Vec3(3, 3, 3)));
    EXPECT_TRUE(nearVec3(ray._origin, Vec3(0, 8, 0)));
    EXPECT_TRUE(nearVec3(ray._direction, Vec3(0, 1, 0)));
}

TEST(OBB, FromABoxAndTransformed)
{
    // The braces matter: with parentheses this line would declare a function.
    engine::OBB fromEmpty{AABB()};
    EXPECT_EQ(fromEmpty._extents, Vec3::ZERO);

    // The centre is the midpoint, x = (-1 + 3) / 2 = 1, and the extents are half sizes, x = (3 +
    // 1) / 2 = 2.
    engine::OBB box(AABB(Vec3(-1, -2, -3), Vec3(3, 2, 3)));
    EXPECT_EQ(box._center, Vec3(1, 0, 0));
    EXPECT_EQ(box._extents, Vec3(2, 2, 3));
    Vec3 corners[8];
    box.getCorners(corners);
    Vec3 aabbCorners[8];
    AABB(Vec3(-1, -2, -3), Vec3(3, 2, 3)).getCorners(aabbCorners);
    // Both types must list their corners in the same order, because they are compared index by
    // index.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(nearVec3(corners[i], aabbCorners[i])) << i;
    }

    // Turned a quarter about z, scaled by 2 and moved: the scale goes into the half sizes.
    Mat4 m = Mat4::createTranslation(10, 0, 0);
    // Each call applies before the ones already in the matrix, so the centre (1, 0, 0) is scaled
    // to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0). The axes keep length 1, and
    // _extentX is the x axis times its half size of 4.
    m.rotateZ(3.14159265f / 2);
    m.scale(2);
    box.transform(m);
    EXPECT_TRUE(nearVec3(box._center, Vec3(10, 2, 0)));
    EXPECT_TRUE(nearVec3(box._xAxis, Vec3(0, 1, 0)));
    EXPECT_TRUE(nearVec3(box._yAxis, Vec3(-1, 0, 0)));
    EXPECT_TRUE(nearVec3(box._extents, Vec3(4, 4, 6)));
    EXPECT_TRUE(nearVec3(box._extentX, Vec3(0, 4, 0)));
}

TEST(OBB, ContainsPointsAndIntersectsBoxes)
{
    // A 2 × 2 × 2 cube at the origin turned 45 degrees about z.
    engine::OBB turned(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
    turned.transform(Mat4::createRotation(Vec3::UNIT_Z, 3.14159265f / 4));
    struct PointCase {
        Vec3 point;
        bool inside;
    };
    // The turned corner reaches √2, about 1.414, along x, which separates 1.4 from 1.42. The point
    // (1, 1, 0) lies 1.414 along a turned axis, beyond the half size of 1, while (0.7, 0.7, 0)
    // lies at 0.99.
    const PointCase points[] = {
        {{0, 0, 0}, true}, {{1.4f, 0, 0}, true},   {{1.0f, 1.0f, 0}, false}, // outside the turned corner
        {{0, 0, 1}, true}, {{0, 0, 1.01f}, false}, {{0.7f, 0.7f, 0}, true},  {{1.42f, 0, 0}, false}};
    for (const PointCase& c : points) {
        EXPECT_EQ(turned.containPoint(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }

    struct BoxCase {
        AABB other;
        bool meets;
    };
    // The third box overlaps the cube's range on x, y and z. Its nearest corner lies at 1.6 / √2 =
    // 1.13 along the face normal, beyond 1, so only a test on the turned axes can separate the
    // two.
    const BoxCase boxes[] = {
        {AABB(Vec3(1.3f, -0.1f, -0.1f), Vec3(2, 0.1f, 0.1f)), true},   // reaches the turned corner
        {AABB(Vec3(1.45f, -0.1f, -0.1f), Vec3(2, 0.1f, 0.1f)), false}, // just past it
        {AABB(Vec3(0.8f, 0.8f, -1), Vec3(2, 2, 1)), false},       // past the turned face (separated along its normal)
        {AABB(Vec3(-0.1f, -0.1f, 1), Vec3(0.1f, 0.1f, 2)), true}, // touching the top face
        {AABB(Vec3(-5, -5, -5), Vec3(5, 5, 5)), true},            // holding it whole
    };
    for (const BoxCase& c : boxes) {
        engine::OBB other(c.other);
        EXPECT_EQ(turned.intersects(other), c.meets) << c.other._min.x << ", " << c.other._min.y;
        EXPECT_EQ(other.intersects(turned), c.meets);
    }
}

TEST(Frustum, BoxesInsideOutsideAndCrossing)
{
    // Looking down −z from the origin, 90 degrees, square, near 1, far 100.
    Mat4 projection;
    Mat4::createPerspective(90, 1, 1, 100, &projection);
    engine::Frustum frustum(projection);
    struct Case {
        const char* name;
        AABB box;
        bool out;
    };
    // At 90 degrees the view reaches as far sideways as it is deep. At depth 11 it ends at x =
    // -11, so a box up to -12 is out, and at depth 10 a point at height 10.5 is just out. The box
    // holding the whole volume has no corner inside it, yet it must not be rejected.
    const Case cases[] = {
        {"inside", AABB(Vec3(-1, -1, -11), Vec3(1, 1, -9)), false},
        {"behind", AABB(Vec3(-1, -1, 1), Vec3(1, 1, 3)), true},
        {"beyond far", AABB(Vec3(-1, -1, -120), Vec3(1, 1, -101)), true},
        {"left of the view", AABB(Vec3(-30, -1, -11), Vec3(-12, 1, -9)), true},
        {"crossing the left side", AABB(Vec3(-15, -1, -11), Vec3(-5, 1, -9)), false},
        {"crossing the near plane", AABB(Vec3(-1, -1, -2), Vec3(1, 1, 2)), false},
        {"holding the whole volume", AABB(Vec3(-500, -500, -500), Vec3(500, 500, 500)), false},
        {"a point inside", AABB(Vec3(0, 0, -50), Vec3(0, 0, -50)), false},
        {"a point just outside the top", AABB(Vec3(0, 10.5f, -10), Vec3(0, 10.5f, -10)), true},
        {"empty", AABB(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.isOutOfFrustum(c.box), c.out) << c.name;
        // An OBB made from an empty box has zero half sizes, so the empty case is checked on the
        // AABB overload alone.
        if (!c.box.isEmpty()) {
            EXPECT_EQ(frustum.isOutOfFrustum(engine::OBB(c.box)), c.out) << c.name << " (oriented)";
        }
    }
}
