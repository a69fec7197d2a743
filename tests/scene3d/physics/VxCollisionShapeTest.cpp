// Collision shapes from shape settings: kinds, sizes at a scale, compounds
// for offsets and rotations, meshes and hulls, and the settings that make
// no shape.

#include "scene3d/physics/VxCollisionShape.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/physics/VxPhysicsFixture.h"
#include "support/VxModelSupport.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// No offset and no turn: with these defaults a shape comes back bare, not wrapped in a compound.
const engine::Vec3 kZero(0.0f, 0.0f, 0.0f);
// The components are x, y, z, w; the last one is the 1 of the identity.
const engine::Quaternion kIdentity(0.0f, 0.0f, 0.0f, 1.0f);

// Takes ownership of the raw pointer that createCollisionShape returns, so each shape is freed at
// the end of its test; a null result stays comparable with nullptr. The arguments are in another
// order than in the function called, with the often used ones first.
std::unique_ptr<btCollisionShape> shapeOf(const std::string& kind, const engine::Vec3& size, const engine::Vec3& scale,
                                          const engine::Vec3& offset = kZero,
                                          const engine::Quaternion& rotation = kIdentity,
                                          const std::shared_ptr<VxBaseModelMesh>& mesh = nullptr)
{
    return std::unique_ptr<btCollisionShape>(createCollisionShape(offset, rotation, size, kind, mesh, scale));
}

} // namespace

// The size holds half extents: (1, 2, 3) at scale 2 gives a box with halves 2, 4, 6, not a box of
// that full size.
TEST(VxCollisionShapeTest, KindsTakeTheAbsoluteSizeTimesTheAbsoluteScale)
{
    const engine::Vec3 size(1.0f, 2.0f, 3.0f);
    // A mirrored scale or a negative size gives the same shapes.
    for (const auto& [sizeSign, scale] : {std::make_pair(1.0f, engine::Vec3(2.0f, 2.0f, 2.0f)),
                                          std::make_pair(-1.0f, engine::Vec3(-2.0f, 2.0f, -2.0f))}) {
        // In the second pass x comes out positive by itself, -1 x -2 = 2, but y is -2 x 2 = -4.
        // Only the absolute values give the same shape for both.
        SCOPED_TRACE(sizeSign);
        auto sphere = shapeOf("kSphereShape", size * sizeSign, scale);
        ASSERT_EQ(sphere->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
        // The radius is the middle one of 2, 4 and 6, neither the smallest nor the largest.
        EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(sphere.get())->getRadius(), 4.0f);

        auto cube = shapeOf("kCubeShape", size * sizeSign, scale);
        ASSERT_EQ(cube->getShapeType(), BOX_SHAPE_PROXYTYPE);
        // Bullet keeps a box's extents reduced by its collision margin; this getter adds the
        // margin back, so the numbers match the settings.
        const btVector3 half = static_cast<btBoxShape*>(cube.get())->getHalfExtentsWithMargin();
        EXPECT_FLOAT_EQ(half.x(), 2.0f);
        EXPECT_FLOAT_EQ(half.y(), 4.0f);
        EXPECT_FLOAT_EQ(half.z(), 6.0f);

        auto cylinder = shapeOf("kCylinderShape", size * sizeSign, scale);
        ASSERT_EQ(cylinder->getShapeType(), CYLINDER_SHAPE_PROXYTYPE);
        // This Bullet cylinder stands along y, so its y half extent is half the height.
        EXPECT_FLOAT_EQ(static_cast<btCylinderShape*>(cylinder.get())->getHalfExtentsWithMargin().y(), 4.0f);
    }
}

TEST(VxCollisionShapeTest, SettingsThatMakeNoShapeGiveNull)
{
    // NaN compares false with any bound, so a plain range check would let it through; it needs
    // rows of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const engine::Vec3 one(1.0f, 1.0f, 1.0f);
    struct Case {
        const char* what;
        std::string kind;
        engine::Vec3 size;
        engine::Vec3 scale;
        engine::Vec3 offset;
    };
    // Each row spoils one aspect of a setup that is otherwise ordinary, so a failure points to one
    // check. In the last two rows it is the product that counts: 1e6 x 2 = 2e6 for the size and
    // 3e5 x 4 = 1.2e6 for the offset.
    const Case cases[] = {
        {"another letter case", "kcubeshape", one, one, kZero},
        {"empty kind", "", one, one, kZero},
        {"mesh without a mesh", "kMeshShape", one, one, kZero},
        {"hull without a mesh", "kHullShape", one, one, kZero},
        {"size not a number", "kCubeShape", engine::Vec3(1.0f, nan, 1.0f), one, kZero},
        {"infinite scale", "kSphereShape", one, engine::Vec3(infinity, 1.0f, 1.0f), kZero},
        {"offset not a number", "kCubeShape", one, one, engine::Vec3(nan, 0.0f, 0.0f)},
        {"size beyond the bounds", "kCubeShape", engine::Vec3(1.0f, 1e38f, 1.0f), one, kZero},
        {"size times scale beyond the bounds", "kCubeShape", engine::Vec3(1e6f, 1.0f, 1.0f),
         engine::Vec3(2.0f, 1.0f, 1.0f), kZero},
        {"offset times scale beyond the bounds", "kSphereShape", one, engine::Vec3(1.0f, 1.0f, 4.0f),
         engine::Vec3(0.0f, 0.0f, 3e5f)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapeOf(c.kind, c.size, c.scale, c.offset), nullptr) << c.what;
    }
}

TEST(VxCollisionShapeTest, AnOffsetOrATurnMakesACompoundThatOwnsItsChild)
{
    const engine::Vec3 one(1.0f, 1.0f, 1.0f);
    // The reference case: the same box without offset or turn is no compound.
    EXPECT_EQ(shapeOf("kCubeShape", one, one)->getShapeType(), BOX_SHAPE_PROXYTYPE);
    // A zero quaternion or one that is not finite counts as no turn.
    EXPECT_EQ(shapeOf("kCubeShape", one, one, kZero, engine::Quaternion(0, 0, 0, 0))->getShapeType(),
              BOX_SHAPE_PROXYTYPE);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(shapeOf("kCubeShape", one, one, kZero, engine::Quaternion(nan, 0, 0, 1))->getShapeType(),
              BOX_SHAPE_PROXYTYPE);

    // Placed at offset x |scale|, not x size; deleting the compound frees
    // the child (the leak check of the sanitizer build sees it).
    auto offset = shapeOf("kCubeShape", engine::Vec3(5, 5, 5), engine::Vec3(-2, 2, 2), engine::Vec3(0, 0.001f, 0));
    // Even an offset as small as 0.001 is enough for a compound.
    ASSERT_EQ(offset->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    auto* compound = static_cast<btCompoundShape*>(offset.get());
    ASSERT_EQ(compound->getNumChildShapes(), 1);
    // 0.001 x 2 = 0.002. Had the size of 5 been multiplied in as well, it would be 0.01.
    EXPECT_FLOAT_EQ(compound->getChildTransform(0).getOrigin().y(), 0.002f);

    // A zero quaternion inside a compound is the identity (Bullet would make
    // it NaN).
    auto turned = shapeOf("kSphereShape", one, one, engine::Vec3(1, 0, 0), engine::Quaternion(0, 0, 0, 0));
    // The offset forces the compound here, so the zero quaternion does reach a child transform,
    // unlike in the bare box above.
    const btMatrix3x3& basis = static_cast<btCompoundShape*>(turned.get())->getChildTransform(0).getBasis();
    EXPECT_EQ(basis, btMatrix3x3::getIdentity());

    auto rotated = shapeOf("kCubeShape", one, one, kZero, engine::Quaternion(0, 0, 0.7071068f, 0.7071068f));
    ASSERT_EQ(rotated->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    // The quaternion is a quarter turn about z, which carries the x axis onto y. Its components
    // read in a wrong order would turn the axis elsewhere.
    const btVector3 x =
        static_cast<btCompoundShape*>(rotated.get())->getChildTransform(0).getBasis() * btVector3(1, 0, 0);
    EXPECT_NEAR(x.y(), 1.0f, 1e-5f);
}

// The two kinds read the same index list differently: a mesh takes it in threes and drops the
// rest, a hull takes one point for each index.
TEST(VxCollisionShapeTest, MeshesUseWholeTrianglesAndHullsEveryPoint)
{
    const std::vector<engine::Vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CachedMesh mesh(positions, {0, 1, 2, 0, 2, 3, 1}); // 7 indices: the seventh is ignored
    auto shape = shapeOf("kMeshShape", engine::Vec3(2, 2, 2), engine::Vec3(1, 1, 1), kZero, kIdentity, mesh.model());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    // The unchecked cast relies on the mesh shape being built over a btTriangleMesh.
    auto* triangles =
        static_cast<btTriangleMesh*>(static_cast<btBvhTriangleMeshShape*>(shape.get())->getMeshInterface());
    EXPECT_EQ(triangles->getNumTriangles(), 2);
    btVector3 low;
    btVector3 high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    // The highest y is 1 and the size of 2 doubles it. The tolerance leaves room for the margin
    // that Bullet adds to the bounds.
    EXPECT_NEAR(high.y(), 2.0f, 0.1f);

    auto hull = shapeOf("kHullShape", engine::Vec3(1, 1, 1), engine::Vec3(3, 3, 3), kZero, kIdentity, mesh.model());
    ASSERT_EQ(hull->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
    // Seven points from four positions: repeated indices are not merged, and the seventh, ignored
    // by the mesh, counts here.
    EXPECT_EQ(static_cast<btConvexHullShape*>(hull.get())->getNumPoints(), 7);

    // Two indices make no whole triangle, so there is nothing to build a mesh from.
    CachedMesh less(positions, {0, 1});
    EXPECT_EQ(shapeOf("kMeshShape", engine::Vec3(1, 1, 1), engine::Vec3(1, 1, 1), kZero, kIdentity, less.model()),
              nullptr);
}

// The input indices are 16 bits wide, but the built mesh stores three vertices per triangle and so
// passes 65536. Its own indices must be wider than those it was given.
TEST(VxCollisionShapeTest, AMeshBeyondSixteenBitIndicesIsWhole)
{
    // 22,000 triangles, each adding three vertices of its own: 66,000.
    std::vector<engine::Vec3> positions;
    for (int index = 0; index < 300; ++index) {
        positions.emplace_back(static_cast<float>(index), 0.0f, static_cast<float>(index % 7));
    }
    std::vector<unsigned short> indices;
    for (int triangle = 0; triangle < 22000; ++triangle) {
        // The base stays at 297 or below, so base + 2 is at most 299, the last of the 300
        // positions.
        const auto base = static_cast<unsigned short>(triangle % 298);
        indices.insert(indices.end(),
                       {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2)});
    }
    CachedMesh mesh(positions, indices);
    auto shape = shapeOf("kMeshShape", engine::Vec3(1, 1, 1), engine::Vec3(1, 1, 1), kZero, kIdentity, mesh.model());
    ASSERT_NE(shape, nullptr);
    auto* triangles =
        static_cast<btTriangleMesh*>(static_cast<btBvhTriangleMeshShape*>(shape.get())->getMeshInterface());
    EXPECT_EQ(triangles->getNumTriangles(), 22000);
    // The last triangle still reads its own vertices.
    const unsigned char* vertices = nullptr;
    int vertexCount = 0;
    PHY_ScalarType type;
    int stride = 0;
    const unsigned char* indexBase = nullptr;
    int indexStride = 0;
    int faces = 0;
    PHY_ScalarType indexType;
    triangles->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, type, stride, &indexBase, indexStride, faces,
                                                indexType);
    EXPECT_EQ(vertexCount, 66000);
    // PHY_INTEGER means 32-bit indices, which the cast below depends on.
    EXPECT_EQ(indexType, PHY_INTEGER);
    // The stride is in bytes, so the offset is added to the byte pointer before the cast.
    const auto* last = reinterpret_cast<const unsigned int*>(indexBase + (faces - 1) * indexStride);
    // The last of 66,000 vertices. Cut to 16 bits it would be 65999 - 65536 = 463, a vertex of a
    // much earlier triangle.
    EXPECT_EQ(last[2], 65999u);
    // Ends the read access opened by the locking call above, for the same sub-part 0 that it takes
    // by default.
    triangles->unLockReadOnlyVertexBase(0);
}
